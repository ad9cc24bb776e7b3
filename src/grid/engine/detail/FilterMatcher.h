#pragma once

#include "BoundColumns.h"
#include "Date.h"
#include "FilterCriteria.h"
#include "RowMask.h"

namespace clavix {

// What relative-date conditions are counted from when the filter is applied.
struct FilterClock {
    Date today;
    int firstDayOfWeek = 1;  // 1 Monday .. 7 Sunday
};

// The records that pass the filter: all of them while it is empty or switched off, otherwise
// those for which the root group is true. Text conditions are decided once per distinct text
// and then looked up per record; a group's alternative values for one column are looked up
// together, in one pass.
RowMask matchingRecords(const BoundColumns& columns, const FilterCriteria& criteria,
                        const FilterClock& clock);

// Whether one record passes the filter; for a few records, where matchingRecords would scan
// every one.
bool recordMatches(const BoundColumns& columns, const FilterCriteria& criteria,
                   const FilterClock& clock, std::size_t record);

// Whether one value matches a condition; the rule that the per-record scans follow.
bool conditionMatches(const FilterCondition& condition, const Value& value,
                      const FilterClock& clock);

}  // namespace clavix
