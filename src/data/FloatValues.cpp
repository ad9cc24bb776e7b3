#include "FloatValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace clavix {

bool FloatValues::isStoredWhole(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // A NaN fails every comparison, so it is kept as a double.
    return value >= lowest && value <= highest && value == std::trunc(value) &&
           !(value == 0.0 && std::signbit(value));
}

std::size_t FloatValues::size() const {
    return std::visit([](const auto& stored) { return stored.size(); }, stored_);
}

std::size_t FloatValues::width() const {
    return std::holds_alternative<std::vector<std::int32_t>>(stored_) ? sizeof(std::int32_t)
                                                                      : sizeof(double);
}

void FloatValues::toDoubles() {
    const auto* whole = std::get_if<0>(&stored_);
    if (whole == nullptr) {
        return;
    }
    std::vector<double> doubles;
    doubles.reserve(std::max(whole->capacity(), whole->size()));
    doubles.assign(whole->begin(), whole->end());
    stored_ = std::move(doubles);
}

void FloatValues::reserve(std::size_t rows) {
    std::visit([rows](auto& stored) { stored.reserve(rows); }, stored_);
}

void FloatValues::clear() {
    stored_ = std::vector<std::int32_t>{};
}

void FloatValues::truncate(std::size_t rows) {
    std::visit(
        [rows](auto& stored) {
            if (rows < stored.size()) {
                stored.resize(rows);
            }
        },
        stored_);
}

void FloatValues::appendAll(const FloatValues& part) {
    if (const auto* whole = std::get_if<0>(&part.stored_)) {
        std::visit(
            [whole](auto& stored) { stored.insert(stored.end(), whole->begin(), whole->end()); },
            stored_);
        return;
    }
    toDoubles();
    const auto& doubles = std::get<1>(part.stored_);
    auto& stored = std::get<1>(stored_);
    stored.insert(stored.end(), doubles.begin(), doubles.end());
}

std::size_t FloatValues::memoryUsage() const {
    return std::visit(
        [](const auto& stored) {
            return stored.capacity() * sizeof(typename std::decay_t<decltype(stored)>::value_type);
        },
        stored_);
}

}  // namespace clavix
