#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace clavix {

// Numbers that a record's number (or day) is looked up among, equal by value as conditions
// compare them: a NaN equals every number. Whole numbers within a modest span sit in a table
// indexed by value, so looking up an order number costs no search; others are searched.
class NumberSet {
public:
    explicit NumberSet(const std::vector<double>& numbers);

    bool contains(double v) const {
        if (matchesAll_) {
            return true;
        }
        const double offset = v - base_;
        if (offset >= 0 && offset < static_cast<double>(dense_.size())) {
            const auto slot = static_cast<std::size_t>(offset);
            if (base_ + static_cast<double>(slot) == v) {
                return dense_[slot] != 0;
            }
        }
        if (std::isnan(v)) {
            return !empty_;
        }
        return !others_.empty() && std::binary_search(others_.begin(), others_.end(), v);
    }

private:
    bool matchesAll_ = false;
    bool empty_ = true;
    double base_ = 0.0;
    std::vector<std::uint8_t> dense_;  // dense_[i]: whether base_ + i is one of the numbers
    std::vector<double> others_;       // ascending: the numbers dense_ does not hold
};

}  // namespace clavix
