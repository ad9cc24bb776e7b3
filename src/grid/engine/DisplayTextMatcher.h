#pragma once

#include <QString>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "BoundColumns.h"
#include "Column.h"
#include "DisplayText.h"

namespace clavix {

// A test of the display text of a column's records (StartsWithTest, LikePatternTest). Texts
// and dates are tested once per distinct value and then looked up: a session repeats its
// prompts and dates over a million rows. Numbers that show as integer digits go to the test's
// integer(), which needs no text and is quicker than a look-up; a column may hold a million
// distinct ones. Nothing here is allocated per record or per distinct number.
template <typename Test>
class DisplayTextMatcher {
public:
    // The grid column must have a column in the table.
    DisplayTextMatcher(const BoundColumns& columns, int gridColumn, Test test)
        : column_(*columns.column(gridColumn)), test_(std::move(test)) {
        if (column_.kind() == FieldKind::String) {
            slots_.assign(column_.pool().size(), kUnknown);
        } else if (column_.kind() == FieldKind::Date) {
            const auto [first, last] = columns.dayRange(gridColumn);
            if (first <= last && last - first < kMaxDaySpan) {
                firstDay_ = first;
                slots_.assign(static_cast<std::size_t>(last - first) + 1, kUnknown);
            }
        }
    }

    bool operator()(std::size_t row) {
        if (column_.isNull(row)) {
            return cachedText(nullResult_, QString());
        }
        switch (column_.kind()) {
            case FieldKind::String:
                return cached(slots_[column_.textCode(row)], row);
            case FieldKind::SmallInt:
                return test_.integer(column_.smallInt(row));
            case FieldKind::Float: {
                const double number = column_.number(row);
                if (showsAsInteger(number)) {
                    return test_.integer(static_cast<std::int64_t>(number));
                }
                return byKey(std::bit_cast<std::uint64_t>(number), row);
            }
            case FieldKind::Date: {
                const std::int32_t day = column_.dayNumbers()[row];
                const auto slot = static_cast<std::size_t>(day - firstDay_);
                if (day >= firstDay_ && slot < slots_.size()) {
                    return cached(slots_[slot], row);
                }
                return byKey(static_cast<std::uint64_t>(day), row);
            }
            default:
                return test_(displayText(column_, row));
        }
    }

private:
    static constexpr std::int8_t kUnknown = -1;
    static constexpr std::int8_t kNo = 0;
    static constexpr std::int8_t kYes = 1;
    // Dates within a span this long (about 180 years) get a slot each.
    static constexpr std::int32_t kMaxDaySpan = 1 << 16;

    bool cachedText(std::int8_t& slot, const QString& text) {
        if (slot == kUnknown) {
            slot = test_(text) ? kYes : kNo;
        }
        return slot == kYes;
    }

    bool cached(std::int8_t& slot, std::size_t row) {
        if (slot == kUnknown) {
            slot = test_(displayText(column_, row)) ? kYes : kNo;
        }
        return slot == kYes;
    }

    bool byKey(std::uint64_t key, std::size_t row) {
        const auto [it, inserted] = byKey_.try_emplace(key, false);
        if (inserted) {
            it->second = test_(displayText(column_, row));
        }
        return it->second;
    }

    const Column& column_;
    Test test_;
    std::int8_t nullResult_ = kUnknown;
    std::vector<std::int8_t> slots_;
    std::int32_t firstDay_ = 0;
    // The other floats and days, by their bits.
    std::unordered_map<std::uint64_t, bool> byKey_;
};

}  // namespace clavix
