#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Column.h"
#include "DbError.h"
#include "DbfFile.h"
#include "FieldDef.h"
#include "LookupTable.h"
#include "RecordDigests.h"
#include "RecordSource.h"
#include "Value.h"
#include "WorkingTableWriter.h"

namespace clavix {

class DataFolder;

// A lookup field: its value is the result field of the first row of a table (a working table)
// whose matched field equals the record's key field.
struct Lookup {
    std::string keyField;
    LookupTable* table = nullptr;
    std::string matchedField;
    std::string resultField;
};

struct DeclaredField {
    FieldDef def;
    std::optional<Lookup> lookup;
};

// How a copy of many records shares the parse among threads: the records are cut into blocks
// of at least minBlockRecords, parsed at once on up to `threads` threads and appended in
// record order, so that the copy holds what one thread would have made of them, byte for
// byte. A copy of fewer than two blocks' records, such as a follow round's, stays on the
// calling thread.
struct CopyThreading {
    unsigned threads = 0;  // 0: as many as the machine runs at once
    std::uint32_t minBlockRecords = 4096;
};

// A table read, never written, from one DBF file in a data folder, with its declared fields
// bound by name. Opened read-only and shared, without any lock.
class DiskTable : public RecordSource {
public:
    DiskTable(std::string componentName, DataFolder& folder, std::string tableName,
              std::vector<DeclaredField> fields, bool turboRead);
    ~DiskTable() override;
    DiskTable(const DiskTable&) = delete;
    DiskTable& operator=(const DiskTable&) = delete;

    const std::string& name() const { return name_; }
    bool TurboRead() const { return turboRead_; }
    const std::string& TableName() const { return tableName_; }
    // Fails with "Cannot perform this operation on an open table" while open.
    void setTableName(std::string tableName);
    // The full file name as formed from the data folder and the table name, as messages show it.
    std::string fullFileName() const;

    void Open();
    // Opens a table read before, whose first `records` records are known to be data: the
    // check for reserved space at the end of the file starts after them.
    void openAfterRecords(std::uint32_t records);
    void Close();
    bool isActive() const override { return file_.has_value(); }
    bool IsEmpty() const;
    // The records of the file as it stood when opened; 0 while closed.
    std::uint32_t recordCount() const override { return file_ ? file_->recordCount() : 0; }
    // The open file's identity and layout; nothing while closed.
    std::optional<DbfFileMark> fileMark() const override;
    void First();
    void Next();
    bool Eof() const override;
    // The current record's value of a declared field; AsString() of it gives its text.
    Value Fields(int position) const override;
    Value FieldByName(std::string_view fieldName) const;

    // The declared fields as definitions (text sizes narrowed to the file's while open);
    // lookup fields are text fields of their size.
    std::vector<FieldDef> fieldDefs() const override;

    void setCopyThreading(CopyThreading threading) { copyThreading_ = threading; }
    CopyThreading copyThreading() const { return copyThreading_; }
    // Appends the records from `first` to the last to a working table's columns, its lookups
    // resolved, and leaves the table at its end. A record that cannot be read (an invalid
    // date) stops the copy with the rows before it appended; it becomes the current record,
    // and the error goes on.
    void copyRecords(std::uint32_t first, WorkingTableWriter& target) override;
    // The digests of the records [first, end) as the file holds them now (see RecordDigests);
    // those past the file's end are left out.
    RecordDigests recordDigests(std::uint32_t first, std::uint32_t end) const override;
    // The current record's position, counted from 0.
    std::uint32_t currentRecord() const override { return current_; }
    // Makes a record current, by its position; past the last one the table is at its end.
    void moveTo(std::uint32_t record) override;

private:
    class RecordParser;
    struct BoundField {
        FieldDef def;
        int fileField = -1;  // -1 for a lookup field
        std::optional<Lookup> lookup;
        int keyPosition = -1;  // the key field's position among the declared fields
    };

    void bindFields();
    void readCurrentRecord();
    Value readField(const BoundField& field, const char* record) const;
    Value evaluateLookup(const BoundField& field, const char* record) const;
    unsigned copyThreadsFor(const std::vector<Column*>& columns, std::uint32_t records) const;

    std::string name_;
    DataFolder& folder_;
    std::string tableName_;
    std::vector<DeclaredField> declared_;
    bool turboRead_ = false;
    CopyThreading copyThreading_;

    std::optional<DbfFile> file_;
    std::vector<BoundField> bound_;
    std::uint32_t current_ = 0;
    bool eof_ = true;
    std::vector<char> record_;
    std::vector<Value> lookupValues_;
};

// The host path of the table file that a full file name names, letter case ignored; fails with
// "Table, file or directory does not exist." when there is no regular file of that name.
std::filesystem::path existingTableFile(const std::string& fullName);

// "Unable to open table: " and the full file name, for a file at path that could not be opened
// at all; the reason the system gave, permission denied for one, follows on a line of its own.
DbError unableToOpenTable(const std::string& fullName, const std::filesystem::path& path);

}  // namespace clavix

namespace clavix {

// Closes a disk table when the scope ends, also when an error leaves it.
class ClosesOnExit {
public:
    explicit ClosesOnExit(DiskTable& table) : table_(table) {}
    ~ClosesOnExit() { table_.Close(); }
    ClosesOnExit(const ClosesOnExit&) = delete;
    ClosesOnExit& operator=(const ClosesOnExit&) = delete;

private:
    DiskTable& table_;
};

}  // namespace clavix
