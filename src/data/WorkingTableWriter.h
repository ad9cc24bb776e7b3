#pragma once

#include <cstddef>
#include <vector>

#include "Column.h"
#include "RecordDigests.h"

namespace clavix {

// What a copy from a disk table may do to a working table: append rows to its columns, which
// stand in the disk table's declared field order, and say how many rows they hold. A working
// table hands one to a copy for the copy's length; nothing else of the table is reachable.
class WorkingTableWriter {
public:
    WorkingTableWriter(std::vector<Column>& columns, std::size_t& rowCount, RecordDigests& digests)
        : columns_(columns), rowCount_(rowCount), digests_(digests) {}

    std::size_t columnCount() const { return columns_.size(); }
    Column& column(std::size_t field) { return columns_[field]; }
    std::size_t rowCount() const { return rowCount_; }
    // The digests of the records copied, added as each record's row is complete.
    RecordDigests& digests() { return digests_; }
    // Drops the rows past `rows` that a failure left in some columns, and counts the rest.
    void keepRows(std::size_t rows) {
        for (Column& column : columns_) {
            column.truncate(rows);
        }
        rowCount_ = rows;
    }

private:
    std::vector<Column>& columns_;
    std::size_t& rowCount_;
    RecordDigests& digests_;
};

}  // namespace clavix
