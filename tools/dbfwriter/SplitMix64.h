#pragma once

#include <cstdint>

namespace clavix::tools {

// Small fixed PRNG: the standard distributions are implementation-defined, and generated files
// must be byte-identical on every platform.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform enough in [0, bound) for bound > 0; the bias of the multiply-shift is negligible
    // for the small bounds used here.
    std::uint32_t below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
    }

    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }

    bool perMille(std::uint32_t chance) { return below(1000) < chance; }

private:
    std::uint64_t state_;
};

}  // namespace clavix::tools
