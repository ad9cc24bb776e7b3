/*
 * Counts key presses per time slot for a chart. ActivityCounter first reads each record's date and
 * time as minutes after a base day, through readTimes or, for records added at the end,
 * readAppendedTimes. count then bins a list of records into the slots axis chooses and into
 * columns for the split column's largest keys, leaving the rest in "Other". Each record's slot is
 * cached and reused while the axis keeps its start and width. add brings a finished count up to
 * date with more records, and returns false where only counting again gives the same result.
 */
#include "ActivityCounts.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "DisplayText.h"
#include "GridColumns.h"

namespace clavix {

namespace {

// Far dates are clamped, so minutes never overflow; the axis cannot reach them anyway.
constexpr std::int64_t kMinuteLimit = std::int64_t{1} << 30;
// The most slots an automatic width aims at: a trading day of eighteen hours at a quarter
// of an hour.
constexpr std::int64_t kAutomaticSlots = 96;
// A time text not read yet.
constexpr std::int32_t kUnread = INT32_MAX;

constexpr std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    // Rounds toward minus infinity, unlike /: floorDiv(-7, 5) is -2, where -7 / 5 is -1.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A split column of -1 means no split: all presses go in one column.
bool isSplitColumn(int column) {
    return column == -1 || column == kEmpName || column == kStation || column == kPosMode ||
           column == kButton;
}

int twoDigits(std::string_view text, std::size_t at) {
    const char high = text[at];
    const char low = text[at + 1];
    // A non-digit gives -1, which the caller's range check rejects.
    if (high < '0' || high > '9' || low < '0' || low > '9') {
        return -1;
    }
    return (high - '0') * 10 + (low - '0');
}

}  // namespace

std::uint64_t ActivityCounts::slotTotal(std::size_t slot) const {
    std::uint64_t total = 0;
    for (std::size_t column = 0; column < columns(); ++column) {
        total += count(slot, column);
    }
    return total;
}

std::uint64_t ActivityCounts::chartedTotal() const {
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

std::optional<int> minuteOfDayOf(std::string_view time) {
    while (!time.empty() && time.front() == ' ') {
        time.remove_prefix(1);
    }
    while (!time.empty() && time.back() == ' ') {
        time.remove_suffix(1);
    }
    // Only "HH:MM" or "HH:MM:SS" is accepted once spaces are trimmed. Seconds are checked but
    // dropped, so " 09:05:30" gives 545.
    if ((time.size() != 5 && time.size() != 8) || time[2] != ':' ||
        (time.size() == 8 && time[5] != ':')) {
        return std::nullopt;
    }
    const int hour = twoDigits(time, 0);
    const int minute = twoDigits(time, 3);
    const int second = time.size() == 8 ? twoDigits(time, 6) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return hour * 60 + minute;
}

void ActivityCounter::readTimes(const BoundColumns& columns) {
    minutes_.clear();
    slotOfRecord_.clear();
    baseDay_.reset();
    earliest_ = INT32_MAX;
    latest_ = INT32_MIN;
    readTimesFrom(columns, 0);
}

bool ActivityCounter::readAppendedTimes(const BoundColumns& columns) {
    if (columns.recordCount() < minutes_.size()) {
        return false;
    }
    readTimesFrom(columns, minutes_.size());
    return true;
}

void ActivityCounter::readTimesFrom(const BoundColumns& columns, std::size_t from) {
    const std::size_t count = columns.recordCount();
    const Column* dates = columns.column(kDate);
    const Column* times = columns.column(kTime);
    minutes_.resize(count, kNoTime);
    // New records start at kNoTime, so if the date or time column is missing, short or of another
    // kind, they stay without a time.
    if (dates == nullptr || times == nullptr || dates->rowCount() < count ||
        times->rowCount() < count || dates->kind() != FieldKind::Date ||
        times->kind() != FieldKind::String) {
        return;
    }
    // A time text repeats all day long: each distinct one is read once.
    std::vector<std::int32_t> minuteOfCode(times->pool().size(), kUnread);
    const auto& days = dates->dayNumbers();
    // One loop per width of the time codes, so that the loop does not branch on it.
    times->textCodes().visit([&](const auto& codes) {
        for (std::size_t record = from; record < count; ++record) {
            const std::uint32_t code = codes[record];
            if (code == Column::kNullCode || dates->isNull(record)) {
                continue;
            }
            std::int32_t& ofDay = minuteOfCode[code];
            if (ofDay == kUnread) {
                const std::optional<int> parsed = minuteOfDayOf(times->text(record));
                ofDay = parsed ? *parsed : kNoTime;
            }
            if (ofDay == kNoTime) {
                continue;
            }
            // The first dated time read fixes the base day. Later minutes, appended ones too,
            // count from it, so a record of the day before at 23:00 gets -60.
            if (!baseDay_) {
                baseDay_ = Date::fromDayNumber(days[record]);
            }
            // The clamp to ±2^30 keeps the minute within the 32 bits it is stored in.
            const std::int64_t minute =
                std::clamp((std::int64_t{days[record]} - baseDay_->dayNumber()) * 1440 + ofDay,
                           -kMinuteLimit, kMinuteLimit);
            const auto stored = static_cast<std::int32_t>(minute);
            minutes_[record] = stored;
            earliest_ = std::min(earliest_, stored);
            latest_ = std::max(latest_, stored);
        }
    });
}

void ActivityCounter::setSlotMinutes(int minutes) {
    // 0 leaves the width for axis to choose.
    if (minutes != 0 && std::find(kActivitySlotWidths.begin(), kActivitySlotWidths.end(),
                                  minutes) == kActivitySlotWidths.end()) {
        throw std::invalid_argument("A slot is 5, 15, 30 or 60 minutes wide");
    }
    slotMinutes_ = minutes;
}

void ActivityCounter::setSplitColumn(int column) {
    if (!isSplitColumn(column)) {
        throw std::invalid_argument(
            "Bars are stacked by Employee Name, Station, POS Mode or Button Pressed");
    }
    splitColumn_ = column;
}

ActivityCounter::Axis ActivityCounter::axis() const {
    Axis result;
    if (earliest_ > latest_) {
        // With no time read, the axis keeps Axis's default start and slot count and only gets a
        // width.
        result.slotMinutes = slotMinutes_ == 0 ? kActivitySlotWidths.front() : slotMinutes_;
        return result;
    }
    const std::int64_t span = std::int64_t{latest_} - earliest_;
    result.slotMinutes = slotMinutes_;
    if (result.slotMinutes == 0) {
        result.slotMinutes = kActivitySlotWidths.back();
        // Takes the first width in kActivitySlotWidths whose slots cover the span in at most 96.
        // With widths of 5 and 15, a span of 600 minutes needs 121 and 41 slots, so 15 is taken.
        for (const int width : kActivitySlotWidths) {
            if (span / width + 1 <= kAutomaticSlots) {
                result.slotMinutes = width;
                break;
            }
        }
    }
    // The first slot starts on a multiple of the width at or before the earliest minute: -7 with
    // 5-minute slots starts at -10.
    result.firstSlotStart = floorDiv(earliest_, result.slotMinutes) * result.slotMinutes;
    const std::int64_t needed = (latest_ - result.firstSlotStart) / result.slotMinutes + 1;
    // Slots are capped at kMaxActivitySlots, and records past the last slot count as outside.
    result.slotCount = static_cast<std::size_t>(std::min<std::int64_t>(needed, kMaxActivitySlots));
    return result;
}

std::size_t ActivityCounter::keySpace() const {
    if (split_ == nullptr) {
        return 0;
    }
    // Small integers have one key per possible value. Text keys are pool codes. The key just past
    // this space is the blank key.
    return split_->kind() == FieldKind::SmallInt ? 65536 : split_->pool().size();
}

std::size_t ActivityCounter::keyOf(std::size_t record) const {
    if (split_ == nullptr || split_->isNull(record)) {
        return keySpace();
    }
    if (split_->kind() == FieldKind::SmallInt) {
        // Offsets the value so that -32768 becomes key 0 and 32767 key 65535.
        return static_cast<std::size_t>(split_->smallInt(record) + 32768);
    }
    return split_->textCode(record);
}

ActivityKey ActivityCounter::keyAt(std::size_t key) const {
    ActivityKey result;
    result.total = keyTotals_[key];
    if (split_ == nullptr) {
        return result;
    }
    if (key == keySpace()) {
        result.text = QStringLiteral("(Blanks)");
    } else if (split_->kind() == FieldKind::SmallInt) {
        result.value = Value::smallInt(static_cast<std::int16_t>(static_cast<int>(key) - 32768));
        result.text = displayText(result.value);
    } else {
        result.value = Value::text(split_->pool().at(static_cast<std::uint32_t>(key)));
        result.text = displayText(result.value);
    }
    return result;
}

void ActivityCounter::bindKeys(const BoundColumns& columns) {
    split_ = nullptr;
    if (splitColumn_ >= 0) {
        const Column* column = columns.column(splitColumn_);
        // A split column with too few rows, or of another kind, leaves the chart unsplit.
        if (column != nullptr && column->rowCount() >= columns.recordCount() &&
            (column->kind() == FieldKind::SmallInt || column->kind() == FieldKind::String)) {
            split_ = column;
        }
    }
}

// Unlike the cached slots, this tallies the records without a time or off the axis as it goes; add
// counts appended records through it.
std::optional<std::size_t> ActivityCounter::slotOf(std::uint32_t record) {
    const std::int32_t minute = record < minutes_.size() ? minutes_[record] : kNoTime;
    if (minute == kNoTime) {
        ++counts_.withoutTime;
        return std::nullopt;
    }
    // A minute before the first slot is caught by the first comparison, whatever the division
    // gave.
    const std::int64_t slot = (minute - counts_.firstSlotStart) / counts_.slotMinutes;
    if (minute < counts_.firstSlotStart || slot >= static_cast<std::int64_t>(counts_.slotCount)) {
        ++counts_.outside;
        return std::nullopt;
    }
    return static_cast<std::size_t>(slot);
}

void ActivityCounter::cacheSlots(const Axis& layout) {
    // Below the slot limit every record read lay on the axis, so an axis that only grew at its
    // end keeps each record's slot.
    const bool sameStart = layout.slotMinutes == cachedAxis_.slotMinutes &&
                           layout.firstSlotStart == cachedAxis_.firstSlotStart;
    // For example, an axis that grew from 40 to 42 slots keeps the slots of the records already
    // placed, and only later records are placed. Growth from the cap is not trusted, as records
    // once outside may now fall inside.
    const bool kept =
        sameStart &&
        (layout.slotCount == cachedAxis_.slotCount ||
         (cachedAxis_.slotCount < kMaxActivitySlots && layout.slotCount > cachedAxis_.slotCount));
    std::size_t from = kept ? std::min(slotOfRecord_.size(), minutes_.size()) : 0;
    // Starting from zero, every record is placed again, so the per-slot tallies restart.
    if (from == 0) {
        recordsPerSlot_.clear();
    }
    cachedAxis_ = layout;
    slotOfRecord_.resize(minutes_.size());
    recordsPerSlot_.resize(layout.slotCount, 0);
    for (; from < minutes_.size(); ++from) {
        const std::int32_t minute = minutes_[from];
        const std::int64_t slot = (minute - layout.firstSlotStart) / layout.slotMinutes;
        // A record gets a slot number below kOutsideSlot, or kNoTimeSlot or kOutsideSlot as a
        // marker, and only slot numbers are tallied below.
        slotOfRecord_[from] =
            minute == kNoTime ? kNoTimeSlot
            : minute < layout.firstSlotStart || slot >= static_cast<std::int64_t>(layout.slotCount)
                ? kOutsideSlot
                : static_cast<std::uint16_t>(slot);
        if (slotOfRecord_[from] < kOutsideSlot) {
            ++recordsPerSlot_[slotOfRecord_[from]];
        }
    }
    const auto most = std::max_element(recordsPerSlot_.begin(), recordsPerSlot_.end());
    // This maximum counts every record read, not only the ones counted, so the painter can keep
    // the scale's width while a filter changes.
    counts_.mostInAnySlot = most == recordsPerSlot_.end() ? 0 : *most;
}

template <typename Visit>
void ActivityCounter::forEachCharted(std::span<const std::uint32_t> records, Visit&& visit) const {
    // One loop per kind of split column, so that the loop itself does not branch on it.
    const auto run = [&](auto keyOfRecord) {
        for (const std::uint32_t record : records) {
            const std::uint16_t slot = slotOfRecord_[record];
            if (slot < kOutsideSlot) {
                visit(slot, keyOfRecord(record));
            }
        }
    };
    if (split_ == nullptr) {
        // Without a split, every charted record has key 0.
        run([](std::uint32_t) { return std::size_t{0}; });
    } else if (split_->kind() == FieldKind::SmallInt) {
        const auto& values = split_->smallInts();
        const auto& nulls = split_->nullWords();
        run([&values, &nulls](std::uint32_t record) {
            // A record's null flag is bit record mod 64 of word record / 64. Null small integers
            // go to key 65536, the blank key.
            return ((nulls[record >> 6] >> (record & 63)) & 1u) != 0
                       ? std::size_t{65536}
                       : static_cast<std::size_t>(values[record] + 32768);
        });
    } else {
        const std::size_t nullKey = keySpace();
        split_->textCodes().visit([&run, nullKey](const auto& codes) {
            run([&codes, nullKey](std::uint32_t record) {
                const std::uint32_t code = codes[record];
                return code == Column::kNullCode ? nullKey : std::size_t{code};
            });
        });
    }
}

void ActivityCounter::count(const BoundColumns& columns, std::span<const std::uint32_t> records) {
    bindKeys(columns);
    const Axis layout = axis();
    // counts_ is cleared before cacheSlots, which sets its mostInAnySlot.
    counts_ = {};
    cacheSlots(layout);
    counts_.baseDay = baseDay_.value_or(Date{});
    counts_.firstSlotStart = layout.firstSlotStart;
    counts_.slotMinutes = layout.slotMinutes;
    counts_.slotCount = layout.slotCount;
    counts_.splitColumn = split_ == nullptr ? -1 : splitColumn_;

    // Two passes: the keys' totals, which name the largest keys; then the slots per key's
    // column. Each slot and key is a look-up, so both cost little more than reading them.
    keyTotals_.assign(keySpace() + 1, 0);
    // keyTotals_ holds one entry per key plus the blank key. charted counts the records that fell
    // in a slot.
    std::uint64_t charted = 0;
    forEachCharted(records, [this, &charted](std::size_t, std::size_t key) {
        ++keyTotals_[key];
        ++charted;
    });
    // Records that were not charted lack a time or lie off the axis. They are tallied only when
    // some are missing.
    if (charted < records.size()) {
        for (const std::uint32_t record : records) {
            counts_.withoutTime += slotOfRecord_[record] == kNoTimeSlot ? 1 : 0;
            counts_.outside += slotOfRecord_[record] == kOutsideSlot ? 1 : 0;
        }
    }

    namedKeys_.clear();
    for (std::size_t key = 0; key < keyTotals_.size(); ++key) {
        if (keyTotals_[key] > 0) {
            namedKeys_.push_back(key);
        }
    }
    const auto byTotal = [this](std::size_t a, std::size_t b) {
        // Largest total first and ties by key number, a strict order, so the result does not
        // depend on the sort.
        return keyTotals_[a] != keyTotals_[b] ? keyTotals_[a] > keyTotals_[b] : a < b;
    };
    // Without a split a single column takes all presses. With one, the kActivityNamedKeys largest
    // keys get columns.
    const std::size_t named = split_ == nullptr ? 1 : kActivityNamedKeys;
    if (namedKeys_.size() > named) {
        std::partial_sort(namedKeys_.begin(),
                          namedKeys_.begin() + static_cast<std::ptrdiff_t>(named), namedKeys_.end(),
                          byTotal);
        namedKeys_.resize(named);
    } else {
        std::sort(namedKeys_.begin(), namedKeys_.end(), byTotal);
    }
    // An unsplit count with no presses still gets its one column.
    if (split_ == nullptr && namedKeys_.empty()) {
        namedKeys_.push_back(0);
    }
    // Every key not named maps to namedKeys_.size(), the "Other" column just past the named ones.
    keyColumn_.assign(keyTotals_.size(), static_cast<std::uint32_t>(namedKeys_.size()));
    std::uint64_t namedTotal = 0;
    for (std::size_t i = 0; i < namedKeys_.size(); ++i) {
        keyColumn_[namedKeys_[i]] = static_cast<std::uint32_t>(i);
        counts_.keys.push_back(keyAt(namedKeys_[i]));
        namedTotal += keyTotals_[namedKeys_[i]];
    }
    if (split_ == nullptr) {
        counts_.keys.front().text = QStringLiteral("Presses");
    }
    // "Other" holds the charted presses the named keys did not take.
    counts_.otherTotal = charted - namedTotal;

    const std::size_t width = counts_.columns();
    counts_.counts.assign(counts_.slotCount * width, 0);
    std::uint32_t* cells = counts_.counts.data();
    const std::uint32_t* columnOfKey = keyColumn_.data();
    // Cells are stored slot by slot, each slot a row of width columns.
    forEachCharted(records, [cells, columnOfKey, width](std::size_t slot, std::size_t key) {
        ++cells[slot * width + columnOfKey[key]];
    });
}

bool ActivityCounter::add(const BoundColumns& columns, std::span<const std::uint32_t> records) {
    const Axis layout = axis();
    // The old cells no longer fit if the axis moved, changed width or lost slots, or if the key
    // space shrank.
    if (layout.slotMinutes != counts_.slotMinutes ||
        layout.firstSlotStart != counts_.firstSlotStart || layout.slotCount < counts_.slotCount ||
        keySpace() + 1 < keyTotals_.size()) {
        return false;
    }
    // A split column that is now another column gives the keys other meanings.
    if (split_ != nullptr && split_ != columns.column(splitColumn_)) {
        return false;
    }
    // New texts in the split column are new keys: each starts in "Other".
    keyTotals_.resize(keySpace() + 1, 0);
    keyColumn_.resize(keySpace() + 1, static_cast<std::uint32_t>(namedKeys_.size()));
    const std::size_t width = counts_.columns();
    // Cells are stored slot by slot, so new slots append rows and the existing cells keep their
    // place.
    counts_.slotCount = layout.slotCount;
    counts_.counts.resize(counts_.slotCount * width, 0);
    cacheSlots(layout);
    for (const std::uint32_t record : records) {
        // slotOf also tallies the appended records that have no time or lie off the axis.
        const std::optional<std::size_t> slot = slotOf(record);
        if (!slot) {
            continue;
        }
        const std::size_t key = keyOf(record);
        ++keyTotals_[key];
        const std::uint32_t column = keyColumn_[key];
        ++counts_.counts[*slot * width + column];
        if (column < namedKeys_.size()) {
            ++counts_.keys[column].total;
        } else {
            ++counts_.otherTotal;
        }
    }
    // The named keys must be those, and in the order, that counting again would give.
    const auto before = [this](std::size_t a, std::size_t b) {
        return keyTotals_[a] != keyTotals_[b] ? keyTotals_[a] > keyTotals_[b] : a < b;
    };
    // If the new presses broke the named keys' order, counting again would order the columns
    // differently.
    for (std::size_t i = 1; i < namedKeys_.size(); ++i) {
        if (!before(namedKeys_[i - 1], namedKeys_[i])) {
            return false;
        }
    }
    const bool full = namedKeys_.size() == (split_ == nullptr ? 1 : kActivityNamedKeys);
    for (std::size_t key = 0; key < keyTotals_.size(); ++key) {
        // An unnamed key with presses must not outrank the last named key, nor stay unnamed while
        // there are fewer named keys than columns allow.
        if (keyColumn_[key] == namedKeys_.size() && keyTotals_[key] > 0 &&
            (!full || before(key, namedKeys_.back()))) {
            return false;
        }
    }
    return true;
}

}  // namespace clavix
