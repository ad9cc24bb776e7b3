#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ColumnRanks.h"
#include "RowMask.h"

namespace clavix {

// One group of records with equal values in the grouped columns down to its level.
struct RecordGroup {
    std::size_t level = 0;    // 0 for the outermost grouped column
    std::uint32_t begin = 0;  // its records are order()[begin, end)
    std::uint32_t end = 0;
    std::uint32_t subtreeEnd = 0;  // the index in groups() after its sub-groups
    bool expanded = false;
};

// The grid's rows in display order: the passing records, stably sorted by the grouped
// columns' ranks when grouped, and the flat list of the rows that show (group rows, and the
// records of expanded groups), indexed in constant time.
class VisibleRows {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // ranks: of each grouped column, outermost first. startsExpanded decides each new group's
    // state, asked for the groups in display order, each before its sub-groups. At most
    // 2^31 - 1 records.
    void rebuild(const RowMask& passing, const std::vector<const ColumnRanks*>& ranks,
                 const std::function<bool(const RecordGroup&)>& startsExpanded);

    // Follows records appended to the table: drops the records from firstReplaced on, if the
    // table replaced any, then puts the passing ones among `added` (ascending record
    // numbers, none below firstReplaced) where a rebuild would: each after the records of its
    // group. ranks and startsExpanded as for rebuild, the ranks extended to the new records.
    void append(std::optional<std::uint32_t> firstReplaced, std::vector<std::uint32_t> added,
                const std::vector<const ColumnRanks*>& ranks,
                const std::function<bool(const RecordGroup&)>& startsExpanded);

    // Every passing record in display order, those in collapsed groups included.
    const std::vector<std::uint32_t>& order() const { return order_; }
    const std::vector<RecordGroup>& groups() const { return groups_; }

    std::size_t count() const { return depth_ == 0 ? order_.size() : rows_.size(); }
    bool isDataRow(std::size_t row) const { return depth_ == 0 || (rows_[row] & kGroupBit) == 0; }
    // For a data row: its place in order(); for a group row: its first record's place.
    std::size_t positionAt(std::size_t row) const;
    // For a group row: its index in groups().
    std::size_t groupAt(std::size_t row) const { return rows_[row] & ~kGroupBit; }
    std::size_t recordAt(std::size_t row) const { return order_[positionAt(row)]; }
    std::size_t levelAt(std::size_t row) const {
        return isDataRow(row) ? depth_ : groups_[groupAt(row)].level;
    }

    // The visible row of the record at a place in order(); npos while a group hides it.
    std::size_t rowOfPosition(std::size_t position) const;

    // The rows a group's contents show while it is open, whatever its own state: its sub-groups'
    // rows (with the contents of those that are open) or, at the innermost level, its records.
    std::size_t rowsUnder(std::size_t group) const;

    void setExpanded(std::size_t group, bool expanded);
    void setAllExpanded(bool expanded);
    // Opens every group that holds the record at a place in order(); gives their indexes.
    std::vector<std::size_t> expandPathTo(std::size_t position);

private:
    static constexpr std::uint32_t kGroupBit = 0x80000000u;

    void sortByRanks(const std::vector<const ColumnRanks*>& ranks);
    void buildGroups(const std::vector<const ColumnRanks*>& ranks);
    void layout();

    std::size_t depth_ = 0;
    std::vector<std::uint32_t> order_;
    std::vector<RecordGroup> groups_;
    std::vector<std::uint32_t> rows_;
};

}  // namespace clavix
