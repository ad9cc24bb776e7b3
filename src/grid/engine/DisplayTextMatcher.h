#pragma once

#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "BoundColumns.h"
#include "Column.h"
#include "DisplayText.h"

namespace clavix {

// A test of a column's display text, made once per distinct value and then looked up: a
// session repeats its prompts, dates and stations over a million rows, and making a text per
// row would cost far more than the test.
template <typename Test>  // bool Test(const QString& displayText)
class DisplayTextMatcher {
public:
    // The grid column must have a column in the table.
    DisplayTextMatcher(const BoundColumns& columns, int gridColumn, Test test)
        : column_(*columns.column(gridColumn)), test_(std::move(test)) {
        switch (column_.kind()) {
            case FieldKind::String:
                slots_.assign(column_.pool().size(), kUnknown);
                break;
            case FieldKind::SmallInt:
                slots_.assign(65536, kUnknown);
                break;
            case FieldKind::Float:
            case FieldKind::Date: {
                const auto [low, high] = columns.numberRange(gridColumn);
                if (std::isfinite(low) && std::isfinite(high) && high - low < kMaxSpan) {
                    base_ = low;
                    slots_.assign(static_cast<std::size_t>(high - low) + 1, kUnknown);
                }
                break;
            }
            default:
                break;
        }
    }

    bool operator()(std::size_t row) {
        if (column_.isNull(row)) {
            if (nullResult_ == kUnknown) {
                nullResult_ = test_(QString()) ? kYes : kNo;
            }
            return nullResult_ == kYes;
        }
        switch (column_.kind()) {
            case FieldKind::String:
                return cached(slots_[column_.textCode(row)], row);
            case FieldKind::SmallInt:
                return cached(slots_[static_cast<std::uint16_t>(column_.smallInt(row))], row);
            case FieldKind::Float:
                return byNumber(column_.number(row), row);
            case FieldKind::Date:
                return byNumber(column_.dayNumbers()[row], row);
            default:
                return test_(QString());
        }
    }

private:
    static constexpr std::int8_t kUnknown = -1;
    static constexpr std::int8_t kNo = 0;
    static constexpr std::int8_t kYes = 1;
    // Whole numbers within a span this wide get a slot each: days, order and transaction
    // numbers. Anything else goes through a hash map.
    static constexpr double kMaxSpan = double{1 << 24};

    bool byNumber(double value, std::size_t row) {
        const double offset = value - base_;
        // -0 shows as "-0", so it cannot share the slot of 0.
        const bool negativeZero = value == 0.0 && std::signbit(value);
        if (offset >= 0 && offset < static_cast<double>(slots_.size()) && !negativeZero) {
            const auto slot = static_cast<std::size_t>(offset);
            if (static_cast<double>(slot) == offset) {
                return cached(slots_[slot], row);
            }
        }
        const auto [it, inserted] = byBits_.try_emplace(std::bit_cast<std::uint64_t>(value), false);
        if (inserted) {
            it->second = test_(displayText(column_, row));
        }
        return it->second;
    }

    bool cached(std::int8_t& slot, std::size_t row) {
        if (slot == kUnknown) {
            slot = test_(displayText(column_, row)) ? kYes : kNo;
        }
        return slot == kYes;
    }

    const Column& column_;
    Test test_;
    std::int8_t nullResult_ = kUnknown;
    std::vector<std::int8_t> slots_;
    double base_ = 0.0;
    std::unordered_map<std::uint64_t, bool> byBits_;
};

}  // namespace clavix
