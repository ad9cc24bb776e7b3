#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace clavix {

// How the engine's scans share the machine's cores. A scan splits into at most `threads`
// parts, each of at least minItemsPerThread items: a quiet day's session is scanned on the
// calling thread alone and pays no thread start-up. Results never depend on these limits;
// tests lower them to send small tables through the split path.
struct ParallelLimits {
    std::size_t threads = 1;
    std::size_t minItemsPerThread = 1;
};

// By default the machine's cores and 64 k items a thread.
ParallelLimits parallelLimits();
void setParallelLimits(ParallelLimits limits);

// The number of parts a scan of count items splits into.
std::size_t partCountFor(std::size_t count);

// Calls work(part, begin, end) for the partCountFor(count) parts of [0, count), in order and
// each but the last a multiple of `alignment` long; the first part runs on the calling thread,
// the others on threads of their own. Returns when every part has ended; an exception from a
// part reaches the caller then.
void runInParts(
    std::size_t count, std::size_t alignment,
    const std::function<void(std::size_t part, std::size_t begin, std::size_t end)>& work);

// The smallest index in [0, count) for which test(index) holds. The range splits as runInParts
// splits it, each part with its own test from makeTest() (made on the calling thread, so a test
// may keep a cache); a part gives up once an earlier part has found one.
template <typename MakeTest>
std::optional<std::size_t> findFirstInParts(std::size_t count, MakeTest&& makeTest) {
    const std::size_t parts = partCountFor(count);
    std::vector<decltype(makeTest())> tests;
    tests.reserve(parts);
    for (std::size_t part = 0; part < parts; ++part) {
        tests.push_back(makeTest());
    }
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> first{kNone};
    // How often a part looks whether an earlier one has found a match.
    constexpr std::size_t kLookEvery = 4096;
    runInParts(count, 1, [&](std::size_t part, std::size_t begin, std::size_t end) {
        auto& test = tests[part];
        for (std::size_t index = begin; index < end; ++index) {
            if ((index - begin) % kLookEvery == 0 &&
                first.load(std::memory_order_relaxed) < begin) {
                return;
            }
            if (test(index)) {
                std::size_t seen = first.load();
                while (index < seen && !first.compare_exchange_weak(seen, index)) {
                }
                return;
            }
        }
    });
    const std::size_t found = first.load();
    return found == kNone ? std::nullopt : std::optional(found);
}

}  // namespace clavix
