/*
 * Builds the filter groups a chart selection turns into. One kind lets through the presses of a
 * range of slots by their time of day, and the other the presses a split chart counts as "Other".
 * Times are compared as text, so bounds are zero-padded "HH:MM" and "HH:MM:59".
 */
#include "ActivityConditions.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "GridColumns.h"

namespace clavix {

namespace {

constexpr std::int64_t kMinutesPerDay = std::int64_t{24} * 60;

std::int64_t minuteOfDay(std::int64_t minutes) {
    // Wraps minutes of any day into 0 to 1439, negative ones too: -15 gives 1425.
    return ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
}

// Stored times read "HH:MM:SS"; "HH:MM" sorts before every second of its minute and
// "HH:MM:59" after them, so the bounds hold a time with or without its seconds.
FilterCondition between(std::int64_t startOfDay, std::int64_t lastMinuteOfDay) {
    const std::string low = clockText(startOfDay).toStdString();
    const std::string high = clockText(lastMinuteOfDay).toStdString() + ":59";
    return FilterCondition::between(kTime, Value::text(low), Value::text(high));
}

}  // namespace

QString clockText(std::int64_t minutes) {
    const std::int64_t ofDay = minuteOfDay(minutes);
    return QStringLiteral("%1:%2")
        .arg(ofDay / 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

FilterGroup timeRangeConditions(const ActivityCounts& counts, std::size_t first, std::size_t last) {
    const std::int64_t start = counts.slotStart(std::min(first, last));
    // The end is the minute just after the last slot. For example, 15-minute slots from 23:30 to
    // 23:45 give a start of 1410 and an end of 1440.
    const std::int64_t end = counts.slotStart(std::max(first, last)) + counts.slotMinutes;
    FilterGroup group;
    // Only the time of day is filtered, so a range of 24 hours or more lets every time through.
    if (end - start >= kMinutesPerDay) {
        group.children.emplace_back(between(0, kMinutesPerDay - 1));
        return group;
    }
    const std::int64_t startOfDay = minuteOfDay(start);
    // The last minute inside the range is end − 1: 1439 in the example, which reads 23:59.
    const std::int64_t lastOfDay = minuteOfDay(end - 1);
    if (startOfDay <= lastOfDay) {
        group.children.emplace_back(between(startOfDay, lastOfDay));
        return group;
    }
    // A range across midnight splits in two. For example, 23:30 to 00:30 becomes 23:30 to 23:59:59
    // or 00:00 to 00:29:59.
    group.op = GroupOperator::Or;
    group.children.emplace_back(between(startOfDay, kMinutesPerDay - 1));
    group.children.emplace_back(between(0, lastOfDay));
    return group;
}

FilterGroup otherKeysConditions(const ActivityCounts& counts) {
    if (counts.splitColumn < 0 || counts.keys.empty()) {
        throw std::invalid_argument("The chart has no keys to leave out");
    }
    std::vector<Value> named;
    for (const ActivityKey& key : counts.keys) {
        named.push_back(key.value);
    }
    return otherValuesConditions(counts.splitColumn, named);
}

FilterGroup otherValuesConditions(int column, const std::vector<Value>& named) {
    if (named.empty()) {
        throw std::invalid_argument("There are no values to leave out");
    }
    std::vector<Value> values;
    bool blanksNamed = false;
    for (const Value& value : named) {
        if (value.isNull()) {
            blanksNamed = true;
        } else {
            values.push_back(value);
        }
    }
    // A blank passes "not in" by itself; a named "(Blanks)" must be left out apart, as a list
    // of values cannot hold it.
    FilterGroup group;
    if (!values.empty()) {
        group.children.emplace_back(FilterCondition::in(column, std::move(values), true));
    }
    if (blanksNamed) {
        group.children.emplace_back(FilterCondition::notBlank(column));
    }
    return group;
}

}  // namespace clavix
