#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Column.h"
#include "RowMask.h"
#include "Value.h"

namespace clavix {

// A column's values over all records put in ascending order: nulls first, numbers and dates
// by value, texts by character code (letter case counts).
struct ColumnRanks {
    // Per record: 0 for null, otherwise 1 + the place of its value among the distinct ones.
    std::vector<std::uint32_t> ranks;
    // The highest rank given, so ranks run 0..maxRank.
    std::uint32_t maxRank = 0;
    // The ranked values, rank r at r - 1, so that appended records can be ranked: the keys of
    // a number, date or small integer column (dates as day numbers), or the pool codes of a
    // text column and each code's rank (0 for a code not ranked).
    std::vector<double> keys;
    std::vector<std::uint32_t> codes;
    std::vector<std::uint32_t> rankOfCode;
};

// nulls: the column's null records, one bit per record of the table.
ColumnRanks rankColumn(const Column& column, const RowMask& nulls);

// Follows records appended to the column: ranks the records from `first` to `recordCount`
// afresh (those already ranked from `first` on were replaced) and keeps the others' ranks,
// shifting them only when a new value sorts between theirs. The ranks keep the order that
// rankColumn gives; a value that no record holds any more may keep its rank.
void extendRanks(ColumnRanks& ranks, const Column& column, std::size_t first,
                 std::size_t recordCount);

struct DistinctValues {
    std::vector<Value> values;  // ascending, without null
    bool hasNull = false;
};

DistinctValues distinctValues(const Column& column, const RowMask& nulls);

}  // namespace clavix
