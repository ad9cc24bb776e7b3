#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace clavix {

// The one way work is shared between cores: items made on several threads and taken in
// order on one at a time (runInOrder), and the scans that split a range into parts on top of
// it (runInParts, findFirstInParts). Standard C++ only, so the copy of a table and the grid's
// scans share it on every platform.

// How many threads a piece of work may use, and how many finished items may wait for their
// turn: items made far ahead of the oldest one not yet taken only hold memory.
struct OrderedLimits {
    unsigned threads = 1;
    std::size_t waiting = 1;
};

namespace detail {
// runInOrder without the items' type: make(index) keeps its item where take(index) finds it.
void runInOrder(std::size_t count, OrderedLimits limits,
                const std::function<void(std::size_t)>& make,
                const std::function<void(std::size_t)>& take);
}  // namespace detail

// Calls make(index) for every index in [0, count) on up to limits.threads threads, the
// calling one among them, and take(index, item) with each item made, in index order and one
// at a time, while the other threads go on making. At most limits.waiting items wait made and
// not yet taken. The first failure in index order wins: once make or take of an index throws,
// nothing after that index is taken (items being made are finished and dropped), and the
// exception reaches the caller when every thread has stopped. A thread that cannot be started
// leaves the work to those that did.
template <typename Make, typename Take>
void runInOrder(std::size_t count, OrderedLimits limits, Make&& make, Take&& take) {
    using Item = std::invoke_result_t<Make&, std::size_t>;
    if constexpr (std::is_void_v<Item>) {
        detail::runInOrder(
            count, limits, [&make](std::size_t index) { make(index); },
            [&take](std::size_t index) { take(index); });
    } else {
        // One slot an index: the thread that made an item and the one that takes it never
        // touch a slot at the same time (the scheduler's lock orders them).
        std::vector<std::optional<Item>> items(count);
        detail::runInOrder(
            count, limits, [&](std::size_t index) { items[index].emplace(make(index)); },
            [&](std::size_t index) {
                Item item = std::move(*items[index]);
                items[index].reset();
                take(index, std::move(item));
            });
    }
}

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
// each but the last a multiple of `alignment` long, each part on a thread of its own, the
// calling one among them. Returns when every part that started has ended; the exception of
// the first part that failed reaches the caller then.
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
