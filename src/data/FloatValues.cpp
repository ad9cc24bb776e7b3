/*
 * Holds the out-of-line parts of FloatValues: the one-way move from whole-number storage to
 * doubles, and appending another column's values, which widens first when that column already
 * holds doubles.
 */
#include "FloatValues.h"

#include <vector>

namespace clavix {

void FloatValues::toDoubles() {
    if (stored_.as<std::int32_t>() != nullptr) {
        stored_.widenTo<double>([](auto value) { return static_cast<double>(value); });
    }
}

void FloatValues::appendAll(const FloatValues& part) {
    if (part.stored_.as<double>() != nullptr) {
        toDoubles();
    }
    const auto appendTo = [&part](auto& stored) {
        part.visit([&stored](const auto& from) {
            for (std::size_t row = 0; row < from.size(); ++row) {
                stored.push_back(
                    static_cast<typename std::decay_t<decltype(stored)>::value_type>(from[row]));
            }
        });
    };
    // This branch is taken only when part holds whole numbers too, because a part of doubles
    // already moved this column to doubles above.
    if (auto* whole = stored_.as<std::int32_t>()) {
        appendTo(*whole);
    } else {
        appendTo(*stored_.as<double>());
    }
}

}  // namespace clavix
