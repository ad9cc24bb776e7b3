#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "BoundColumns.h"
#include "Date.h"
#include "Value.h"

namespace clavix {

// The slot widths the activity chart offers, in minutes.
inline constexpr std::array<int, 4> kActivitySlotWidths{5, 15, 30, 60};
// The most slots a chart has: a week at five minutes, twelve weeks at an hour. A record the
// axis cannot reach within them counts as outside the chart.
inline constexpr std::size_t kMaxActivitySlots = 2016;
// The keys a split shows by name; the rest are counted together as "Other".
inline constexpr std::size_t kActivityNamedKeys = 10;

// One key of a split: a value of the split column among the passing records.
struct ActivityKey {
    Value value;   // null for "(Blanks)"
    QString text;  // the value's display text, "(Blanks)" for null
    std::uint64_t total = 0;
};

// The presses per time slot and key over a set of records.
struct ActivityCounts {
    // The calendar day the minutes count from: the earliest dated record's.
    Date baseDay{};
    // Minutes after the base day's midnight at which the first slot starts; a multiple of
    // slotMinutes.
    std::int64_t firstSlotStart = 0;
    int slotMinutes = 5;
    std::size_t slotCount = 0;
    // -1 for no split; otherwise the grid column the bars are stacked by.
    int splitColumn = -1;
    // The largest keys, most presses first (ties: texts as they first came, numbers by value), at
    // most kActivityNamedKeys; with no split, one key standing for every press.
    std::vector<ActivityKey> keys;
    // The presses of all other keys, per slot counted in the last column.
    std::uint64_t otherTotal = 0;
    // Row-major: slotCount rows of keys.size() + 1 counts, the last column "Other".
    std::vector<std::uint32_t> counts;
    // Counted records without a date and a time of the form HH:MM or HH:MM:SS.
    std::uint64_t withoutTime = 0;
    // Counted records with a time the axis does not reach (a hostile file's far dates).
    std::uint64_t outside = 0;
    // The most presses in one slot over every record of the table, whatever the filter: the
    // chart sizes its scale's labels by it, so that the bars keep their place.
    std::uint64_t mostInAnySlot = 0;

    std::size_t columns() const { return keys.size() + 1; }
    std::uint32_t count(std::size_t slot, std::size_t column) const {
        return counts[slot * columns() + column];
    }
    std::uint64_t slotTotal(std::size_t slot) const;
    std::uint64_t chartedTotal() const;
    // Minutes after the base day's midnight at which a slot starts.
    std::int64_t slotStart(std::size_t slot) const {
        return firstSlotStart + static_cast<std::int64_t>(slot) * slotMinutes;
    }
};

// Minutes after midnight of a time text "HH:MM" or "HH:MM:SS" (blanks around it allowed);
// nothing for any other text, an hour past 23 or a minute or second past 59.
std::optional<int> minuteOfDayOf(std::string_view time);

// Counts presses per slot and key in one pass over the records that pass the filter; keeps
// each record's minute (from BTN_DATE and BTN_TIME) so that filter changes and appends cost
// only the passing records.
//
// The axis covers every record of the table, whatever the filter, so that bars keep their
// place while the filter changes: from the slot of the earliest time to that of the latest,
// at most kMaxActivitySlots. With an automatic width it is the narrowest of
// kActivitySlotWidths that lays the span out in at most 96 slots, otherwise an hour.
class ActivityCounter {
public:
    // Reads the times of every record anew (a load, a close, a replaced session).
    void readTimes(const BoundColumns& columns);
    // Reads the times of the records appended since the last read; false when the table
    // holds fewer records than were read (then readTimes is due).
    bool readAppendedTimes(const BoundColumns& columns);

    // 0 for an automatic width, or one of kActivitySlotWidths; std::invalid_argument else.
    void setSlotMinutes(int minutes);
    int slotMinutes() const { return slotMinutes_; }
    // -1 for no split, or the Employee Name, Station, POS Mode or Button Pressed column;
    // std::invalid_argument else.
    void setSplitColumn(int column);
    int splitColumn() const { return splitColumn_; }

    // Counts the given records (record numbers below the table's count of the last read).
    void count(const BoundColumns& columns, std::span<const std::uint32_t> records);
    // Adds records appended to those counted, without counting again; false when they change
    // the axis or which keys are the largest, so that count is due instead.
    bool add(const BoundColumns& columns, std::span<const std::uint32_t> records);

    const ActivityCounts& counts() const { return counts_; }

private:
    static constexpr std::int32_t kNoTime = INT32_MIN;
    static constexpr std::uint16_t kNoTimeSlot = 0xFFFF;
    static constexpr std::uint16_t kOutsideSlot = 0xFFFE;
    static_assert(kMaxActivitySlots < kOutsideSlot);

    struct Axis {
        std::int64_t firstSlotStart = 0;
        int slotMinutes = 5;
        std::size_t slotCount = 0;
    };
    Axis axis() const;
    // Each record's slot on the axis, or kNoTimeSlot or kOutsideSlot, read once per axis; and
    // the presses per slot over every record.
    void cacheSlots(const Axis& layout);
    // visit(slot, key index) for each of the records that has a slot.
    template <typename Visit>
    void forEachCharted(std::span<const std::uint32_t> records, Visit&& visit) const;
    void readTimesFrom(const BoundColumns& columns, std::size_t from);
    // The key index of a record's split value; keySpace() for no split.
    std::size_t keyOf(std::size_t record) const;
    void bindKeys(const BoundColumns& columns);
    std::size_t keySpace() const;
    ActivityKey keyAt(std::size_t key) const;
    // The slot of a record, or nothing (counting it as without time or outside).
    std::optional<std::size_t> slotOf(std::uint32_t record);

    int slotMinutes_ = 0;
    int splitColumn_ = -1;
    std::optional<Date> baseDay_;
    // Minutes after the base day's midnight, kNoTime for a record without a readable time.
    std::vector<std::int32_t> minutes_;
    std::int32_t earliest_ = INT32_MAX;
    std::int32_t latest_ = INT32_MIN;
    std::vector<std::uint16_t> slotOfRecord_;
    std::vector<std::uint32_t> recordsPerSlot_;
    Axis cachedAxis_{0, 0, 0};

    const Column* split_ = nullptr;
    std::vector<std::uint64_t> keyTotals_;
    // Per key index: its column in counts_ (keys_.size() for "Other").
    std::vector<std::uint32_t> keyColumn_;
    std::vector<std::size_t> namedKeys_;
    ActivityCounts counts_;
};

}  // namespace clavix
