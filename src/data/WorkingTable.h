#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChangeListeners.h"
#include "Column.h"
#include "DbfFile.h"
#include "FieldDef.h"
#include "LookupTable.h"
#include "RecordDigests.h"
#include "RecordSource.h"
#include "Value.h"

namespace clavix {

// An in-memory table of named, typed fields and ordered rows, stored column by column.
// It is filled by copying a table file's records (Assign, from a disk table) or by
// appending, and never written to disk. A disk table's lookups look names up in it.
class WorkingTable : public LookupTable {
public:
    // fieldDefs: the field definitions. declaredFields: the names of the fields that Open
    // creates, in order; when empty, Open makes one field per definition.
    WorkingTable(std::string name, std::vector<FieldDef> fieldDefs = {},
                 std::vector<std::string> declaredFields = {}, bool keepsRowsWhileClosed = false);
    WorkingTable(const WorkingTable&) = delete;
    WorkingTable& operator=(const WorkingTable&) = delete;

    const std::string& name() const override { return name_; }
    const std::vector<FieldDef>& fieldDefs() const { return fieldDefs_; }

    void Open() override;
    void Close();
    bool isActive() const override { return active_; }
    void Clear();
    void Assign(RecordSource& source);
    // Takes the fields, rows and copied file of another table as one change, as a copy
    // would have made them here; the name stays, and the table is open afterwards when
    // the other was. The other table is left closed and empty.
    void replaceWith(WorkingTable&& other);
    // Values in field order; fields beyond the last value get no value. Texts are cut to the
    // field's size.
    void AppendRecord(const std::vector<Value>& values);
    // Appends, as one change, the rows of another table whose fields are this table's first
    // ones, every row taking the values `more` in the fields after those.
    void appendTable(const WorkingTable& part, const std::vector<Value>& more);
    // Room for this many rows in every column, so that appending them moves nothing.
    void reserve(std::size_t rows);

    enum class NewRecords { None, Appended, NotAnAppend };
    // Follows the copied disk table as it grows: appends, as one change, the source's records
    // past the rows here. The last row is read again first, since a writer that counts a
    // record before it fills the fields may still have been filling it; it is replaced when it
    // now reads differently. A last record that cannot be read yet (an invalid date) is left
    // for the next call. NotAnAppend, with nothing changed, when the source is no longer the
    // table that was copied: the rows here are not a copy of a file (none was copied, or rows
    // were appended or cleared since), or the source is another file (another file identity,
    // or a header that gives another layout), or its fields differ from this table's, or it
    // holds fewer records than the rows here, or, when rows would change, the records kept
    // no longer read as they were copied (written anew in place). That last check compares
    // digests of blocks of records (RecordDigests): all of them while the rows kept number at
    // most kCheckedRecordsPerCall; past that, the first and the last block and, in turn, a
    // further share, so that a longer table is checked whole every few calls. Both tables
    // must be open. beforeChange, when given, is called once just before the rows change, and
    // not at all when they do not.
    NewRecords appendNewRecords(RecordSource& source,
                                const std::function<void()>& beforeChange = {});
    static constexpr std::size_t kCheckedRecordsPerCall = 32 * RecordDigests::kBlockRecords;
    // How many rows, counted from the first, the last change left as they were: those before
    // the new or replaced ones after an append, none after an open, close, clear or copy.
    std::size_t rowsKeptByLastChange() const { return rowsKept_; }
    std::size_t RecordCount() const { return active_ ? rowCount_ : 0; }

    void First();
    void Next();
    bool Eof() const { return !active_ || eof_; }
    // The current row's value; "Field '%s' not found" (prefixed with the table's name) for an
    // unknown name, "List index out of bounds" for a bad position.
    Value Fields(int position) const;
    Value FieldByName(std::string_view fieldName) const;

    // The first row, counted from the top, whose field equals the key (a null key matches the
    // first null); nothing when no row does.
    std::optional<std::size_t> locate(int fieldIndex, const Value& key) const;

    // Column access for the grid and the engines; valid while the table is open.
    int fieldCount() const { return static_cast<int>(columns_.size()); }
    int fieldIndex(std::string_view fieldName) const override;  // -1 when absent
    Value lookUp(int matchedField, const Value& key, int resultField) const override;
    const Column& column(int fieldIndex) const { return columns_[fieldIndex]; }
    std::size_t memoryUsage() const;

    // The listener is called once after every change of fields or rows (open, close, clear,
    // copy, append), when the change is complete or, should it fail, as the failure left the
    // table; a copy is one change however many rows it brings. It is called until the
    // subscription ends. A listener's exception reaches the caller of the change once every
    // listener has been told, unless the change itself failed, whose exception then goes on.
    Subscription subscribe(std::function<void()> listener);

private:
    void discardFields();
    void createFields();
    // Runs a change and tells the listeners once when it ends; changes made within it are
    // part of it. A change that may find nothing to do returns whether it changed anything,
    // and the listeners are not told of one that did not (unless it failed).
    template <typename Change>
    void change(Change&& change);
    int requireField(std::string_view fieldName) const;
    bool keptRecordsReadAsCopied(const RecordSource& source, std::size_t kept);

    std::string name_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::string> declaredFields_;
    bool keepsRowsWhileClosed_ = false;
    bool active_ = false;
    std::vector<Column> columns_;
    std::size_t rowCount_ = 0;
    std::size_t current_ = 0;
    bool eof_ = true;
    int changeDepth_ = 0;
    std::size_t rowsKept_ = 0;
    // The file the rows were copied from, while they are a copy of it.
    std::optional<DbfFileMark> copiedFrom_;
    RecordDigests copiedDigests_;
    // The block of records the next check past the first and the last starts at.
    std::size_t nextCheckedBlock_ = 1;
    std::shared_ptr<ChangeListeners> listeners_ = std::make_shared<ChangeListeners>();
};

// Equality of two values for key searches: null equals null, numbers by value across small
// integers and floats, texts exactly, dates by day.
bool keysEqual(const Value& a, const Value& b);

}  // namespace clavix
