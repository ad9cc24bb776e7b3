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
};

// nulls: the column's null records, one bit per record of the table.
ColumnRanks rankColumn(const Column& column, const RowMask& nulls);

struct DistinctValues {
    std::vector<Value> values;  // ascending, without null
    bool hasNull = false;
};

DistinctValues distinctValues(const Column& column, const RowMask& nulls);

}  // namespace clavix
