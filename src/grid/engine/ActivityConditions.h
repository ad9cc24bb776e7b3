#pragma once

#include <QString>
#include <cstddef>

#include "ActivityCounts.h"
#include "FilterCriteria.h"

namespace clavix {

// The conditions on the Time column that let through the presses of the slots first to last
// (in either order): "Time between <start>;<end>", the end the last second before the range
// ends, so that a slot's presses and only those pass. A range across midnight is an or group
// of the evening's and the morning's part; a range of a whole day or more lets every time
// through.
FilterGroup timeRangeConditions(const ActivityCounts& counts, std::size_t first, std::size_t last);

// The conditions on the split column that let through the presses the chart counts as
// "Other": "<column> not in (<the named keys>)", and "<column> <> blank" when "(Blanks)" is one of
// them. Throws std::invalid_argument without a split or without named keys.
FilterGroup otherKeysConditions(const ActivityCounts& counts);
// The same for any column and the values named in it (null for "(Blanks)"); std::invalid_argument
// without named values.
FilterGroup otherValuesConditions(int column, const std::vector<Value>& named);

// "HH:MM" of a slot's start or end, minutes after the base day's midnight, on a 24-hour clock.
QString clockText(std::int64_t minutes);

}  // namespace clavix
