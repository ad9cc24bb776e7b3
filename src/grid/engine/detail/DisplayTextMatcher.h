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

// A test of the display text of a column's records (StartsWithMatcher, LikePatternMatcher). Texts
// and dates are tested once per distinct value and then looked up: a session repeats its
// prompts and dates over a million rows. Numbers that show as integer digits go to the test's
// integer(), which needs no text: a column may hold a million distinct ones. A test whose
// integer() costs more than a look-up (Test::kCachesIntegers) has its answers kept in a table
// when the column's integers span little enough. Nothing is allocated per distinct integer.
template <typename Test>
class DisplayTextMatcher {
public:
    // The grid column must have a column in the table.
    DisplayTextMatcher(const BoundColumns& columns, int gridColumn, Test test)
        : column_(*columns.column(gridColumn)), test_(std::move(test)) {
        const FieldKind kind = column_.kind();
        if (kind == FieldKind::String) {
            slots_.assign(column_.pool().size(), kUnknown);
        } else if (kind == FieldKind::Date || (kind == FieldKind::Float && Test::kCachesIntegers)) {
            const auto [low, high] = columns.wholeRange(gridColumn);
            if (low <= high && high - low < kMaxSpan) {
                base_ = low;
                slots_.assign(static_cast<std::size_t>(high - low) + 1, kUnknown);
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
                if (!showsAsInteger(number)) {
                    return byKey(std::bit_cast<std::uint64_t>(number), row);
                }
                const auto whole = static_cast<std::int64_t>(number);
                if (std::int8_t* slot = slotOf(whole)) {
                    if (*slot == kUnknown) {
                        *slot = test_.integer(whole) ? kYes : kNo;
                    }
                    return *slot == kYes;
                }
                return test_.integer(whole);
            }
            case FieldKind::Date: {
                const std::int32_t day = column_.dayNumbers()[row];
                if (std::int8_t* slot = slotOf(day)) {
                    return cached(*slot, row);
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
    // Days or integers within a span this wide get a slot each: a session's days, its order
    // and transaction numbers.
    static constexpr std::int64_t kMaxSpan = std::int64_t{1} << 21;

    std::int8_t* slotOf(std::int64_t whole) {
        const auto offset = static_cast<std::uint64_t>(whole - base_);
        return whole >= base_ && offset < slots_.size() ? &slots_[offset] : nullptr;
    }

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
    std::int64_t base_ = 0;  // the whole number of the first slot of a date or float column
    // The other floats and days, by their bits.
    std::unordered_map<std::uint64_t, bool> byKey_;
};

}  // namespace clavix
