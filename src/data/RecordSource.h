#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DbfFile.h"
#include "FieldDef.h"
#include "RecordDigests.h"
#include "Value.h"
#include "WorkingTableWriter.h"

namespace clavix {

// What a working table copies from and follows: the records of a table file with its declared
// fields. A disk table is one; the working table does not know disk tables.
class RecordSource {
public:
    virtual ~RecordSource() = default;

    virtual bool isActive() const = 0;
    // The declared fields as definitions.
    virtual std::vector<FieldDef> fieldDefs() const = 0;
    // The open file's identity and layout; nothing while closed.
    virtual std::optional<DbfFileMark> fileMark() const = 0;
    virtual std::uint32_t recordCount() const = 0;
    // Makes a record current, by its position; past the last one the source is at its end.
    virtual void moveTo(std::uint32_t record) = 0;
    virtual bool Eof() const = 0;
    virtual std::uint32_t currentRecord() const = 0;
    // The current record's value of a declared field.
    virtual Value Fields(int position) const = 0;
    // Appends the records from `first` to the last to the target's columns and leaves the
    // source at its end; a record that cannot be read stops the copy with the rows before it
    // appended, becomes the current record, and its error goes on.
    virtual void copyRecords(std::uint32_t first, WorkingTableWriter& target) = 0;
    // The digests of the records [first, end) as the file holds them now.
    virtual RecordDigests recordDigests(std::uint32_t first, std::uint32_t end) const = 0;

protected:
    RecordSource() = default;
    RecordSource(const RecordSource&) = default;
    RecordSource& operator=(const RecordSource&) = default;
};

}  // namespace clavix
