#include "TradingDayClock.h"

#include <array>

namespace clavix::tools {

namespace {

constexpr int openingSeconds = 6 * 3600 + 30 * 60;
constexpr int slotSeconds = 30 * 60;

// Relative business of each half hour from 06:30 to 00:30.
constexpr std::array<std::uint64_t, 36> slotWeights = {
    2, 4, 6, 7, 6, 5,  4,  3,  4,  5,  8, 12, 14, 12, 8, 5, 3, 3,
    3, 3, 4, 5, 8, 11, 14, 15, 14, 12, 9, 7,  5,  4,  3, 2, 2, 1,
};

constexpr std::array<std::uint64_t, slotWeights.size() + 1> cumulativeWeights = [] {
    std::array<std::uint64_t, slotWeights.size() + 1> sums{};
    for (std::size_t i = 0; i < slotWeights.size(); ++i) {
        sums[i + 1] = sums[i] + slotWeights[i];
    }
    return sums;
}();

// Keeps (index << 16 | jitter) * total weight inside 64 bits for any 32-bit row index.
static_assert(cumulativeWeights.back() < (1U << 15));

}  // namespace

TradingDayClock::TradingDayClock(std::uint32_t rows) : rows_(rows) {}

int TradingDayClock::secondsAt(std::uint32_t index, std::uint32_t jitter) {
    // Position of the row in weight units scaled by jitterRange, uniform over the session.
    const std::uint64_t position =
        ((std::uint64_t{index} * jitterRange + jitter) * cumulativeWeights.back()) / rows_;
    while (position >= cumulativeWeights[slot_ + 1] * jitterRange) {
        ++slot_;
    }
    const std::uint64_t intoSlot = position - cumulativeWeights[slot_] * jitterRange;
    const std::uint64_t offset = intoSlot * slotSeconds / (slotWeights[slot_] * jitterRange);
    return openingSeconds + static_cast<int>(slot_) * slotSeconds + static_cast<int>(offset);
}

}  // namespace clavix::tools
