/*
 * Builds the set in two passes. The first pass notes NaNs and the lowest and highest table-whole
 * numbers. The second pass fills a byte table from the low end when the span allows, and sends
 * every other non-NaN number into the sorted others_.
 */
#include "NumberSet.h"

#include <algorithm>
#include <cmath>

namespace clavix {

namespace {

// Table slots are exact integers, and so are their sums with the base.
constexpr double kWholeLimit = 4503599627370496.0;  // 2^52
// This caps the table at 2^20 one-byte slots.
constexpr double kMaxDenseSpan = double{1 << 20};

bool isTableWhole(double number) {
    return std::abs(number) < kWholeLimit && number == std::trunc(number);
}

}  // namespace

NumberSet::NumberSet(const std::vector<double>& numbers) : empty_(numbers.empty()) {
    bool anyWhole = false;
    double low = 0.0;
    double high = 0.0;
    for (const double number : numbers) {
        if (std::isnan(number)) {
            matchesAll_ = true;
        } else if (isTableWhole(number)) {
            low = anyWhole ? std::min(low, number) : number;
            high = anyWhole ? std::max(high, number) : number;
            anyWhole = true;
        }
    }
    // For example, {1000, 1005, 2.5} gives base 1000, six slots with 0 and 5 set, and 2.5 in
    // others_.
    const bool dense = anyWhole && high - low < kMaxDenseSpan;
    if (dense) {
        base_ = low;
        dense_.assign(static_cast<std::size_t>(high - low) + 1, 0);
    }
    for (const double number : numbers) {
        if (dense && isTableWhole(number)) {
            dense_[static_cast<std::size_t>(number - base_)] = 1;
        } else if (!std::isnan(number)) {
            others_.push_back(number);
        }
    }
    std::sort(others_.begin(), others_.end());
}

}  // namespace clavix
