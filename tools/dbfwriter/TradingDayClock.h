#pragma once

#include <cstddef>
#include <cstdint>

namespace clavix::tools {

// Spreads a session's rows over a trading day from 06:30 to 00:30 the next morning, with the
// breakfast, lunch and dinner rushes of a restaurant. Integer arithmetic only, so the times
// are the same on every platform.
class TradingDayClock {
public:
    static constexpr int secondsPerDay = 24 * 60 * 60;
    static constexpr std::uint32_t jitterRange = 1U << 16;

    explicit TradingDayClock(std::uint32_t rows);

    // Seconds after midnight of the trading date (past secondsPerDay after midnight) for row
    // `index` of the session; `jitter` below jitterRange places the row within its share of
    // the day. Must be called with increasing indexes; the result never decreases.
    int secondsAt(std::uint32_t index, std::uint32_t jitter);

private:
    std::uint32_t rows_;
    std::size_t slot_ = 0;
};

}  // namespace clavix::tools
