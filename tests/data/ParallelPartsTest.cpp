// The scheduler that shares work between cores: items taken in order whatever order they are
// made in, the first failure in order winning, never more threads than allowed; and the scans
// split into parts on top of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ParallelParts.h"

namespace clavix::testing {
namespace {

// Later items are made sooner, so that they are ready before the ones they must wait for.
void slowerForEarlier(std::size_t index, std::size_t count) {
    // Sleeps 200 µs per item still to come. Of 40 items, index 0 sleeps 8 ms and index 39 only 200
    // µs.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (count - index)));
}

TEST(RunInOrderTest, takesEveryItemInOrderWithinTheLimits) {
    // Each pair gives the most threads making items, then the most made items left waiting to be
    // taken.
    for (const OrderedLimits limits :
         {OrderedLimits{1, 1}, OrderedLimits{3, 2}, OrderedLimits{4, 40}}) {
        SCOPED_TRACE(std::to_string(limits.threads) + " threads");
        constexpr std::size_t kCount = 40;
        std::atomic<unsigned> running{0};
        std::atomic<unsigned> mostRunning{0};
        std::atomic<std::size_t> taken{0};
        std::atomic<std::size_t> mostWaiting{0};
        std::vector<std::size_t> order;
        runInOrder(
            kCount, limits,
            [&](std::size_t index) {
                const unsigned now = ++running;
                mostRunning = std::max(mostRunning.load(), now);
                slowerForEarlier(index, kCount);
                --running;
                // Counts items made but not yet taken, this one included. Making index 5 while 2
                // are taken means 4 waiting.
                mostWaiting = std::max(mostWaiting.load(), index + 1 - taken.load());
                return index * 10;
            },
            [&](std::size_t index, std::size_t item) {
                EXPECT_EQ(item, index * 10);
                order.push_back(index);
                ++taken;
            });
        std::vector<std::size_t> expected(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            expected[i] = i;
        }
        EXPECT_EQ(order, expected);
        EXPECT_LE(mostRunning.load(), limits.threads);
        EXPECT_LE(mostWaiting.load(), limits.waiting);
    }
}

TEST(RunInOrderTest, theFirstFailureInOrderWins) {
    struct Case {
        const char* name;
        std::size_t makeFails;  // kCount: never
        std::size_t takeFails;
        std::string error;
        std::size_t takenBefore;
    };
    constexpr std::size_t kCount = 30;
    // The last item's make always fails, and soonest. The cases are a make failing at 7, a take at
    // 5, a take at 4 reached before a make at 12, and a make at 3 before a take at 20.
    for (const Case& test :
         {Case{"make", 7, kCount, "make 7", 7}, Case{"take", kCount, 5, "take 5", 5},
          Case{"take before make", 12, 4, "take 4", 4},
          Case{"make before take", 3, 20, "make 3", 3}}) {
        SCOPED_TRACE(test.name);
        std::vector<std::size_t> taken;
        try {
            runInOrder(
                kCount, {3, 4},
                [&](std::size_t index) {
                    slowerForEarlier(index, kCount);
                    // A later failure made sooner must not win over an earlier one.
                    if (index == test.makeFails || index == kCount - 1) {
                        throw std::runtime_error("make " + std::to_string(index));
                    }
                    return index;
                },
                [&](std::size_t index, std::size_t) {
                    if (index == test.takeFails) {
                        throw std::runtime_error("take " + std::to_string(index));
                    }
                    taken.push_back(index);
                });
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), test.error);
        }
        // Every item before the winning failure is taken and none after, so the count equals the
        // failing index.
        EXPECT_EQ(taken.size(), test.takenBefore);
    }
}

TEST(RunInOrderTest, nothingToDoAndMoveOnlyItems) {
    bool called = false;
    // With zero items neither callback runs.
    runInOrder(
        0, {2, 2}, [&](std::size_t) { called = true; }, [&](std::size_t) { called = true; });
    EXPECT_FALSE(called);
    std::size_t sum = 0;
    // Move-only items pass by value into take, and 0 + 1 + 2 + 3 + 4 = 10.
    runInOrder(
        5, {2, 1}, [](std::size_t index) { return std::make_unique<std::size_t>(index); },
        [&](std::size_t, std::unique_ptr<std::size_t> item) { sum += *item; });
    EXPECT_EQ(sum, 10u);
}

TEST(ParallelPartsTest, coversTheRangeInAlignedPartsAndFindsTheFirstMatch) {
    // The limits are process-wide, so they are saved here and restored at the end.
    const ParallelLimits saved = parallelLimits();
    setParallelLimits({3, 10});
    for (const std::size_t count : {0, 5, 29, 30, 200}) {
        SCOPED_TRACE(count);
        std::vector<int> seen(count, 0);
        std::vector<std::size_t> begins;
        std::mutex guard;
        // The parts must cover each index exactly once, begin at multiples of 8 and number
        // partCountFor(count). A count of 0 passes with nothing seen.
        runInParts(count, 8, [&](std::size_t, std::size_t begin, std::size_t end) {
            const std::lock_guard lock(guard);
            begins.push_back(begin);
            for (std::size_t i = begin; i < end; ++i) {
                ++seen[i];
            }
        });
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(begins.size(), partCountFor(count));
        for (const std::size_t begin : begins) {
            EXPECT_EQ(begin % 8, 0u);
        }
    }
    // Matches in every part: the earliest wins, whichever part ends first.
    for (const std::size_t first : {0, 66, 67, 199}) {
        // Each part gets its own predicate from the factory. Matches run from first to the end, so
        // later parts also match and only the earliest index may win.
        const auto found = findFirstInParts(200, [first] {
            return [first](std::size_t i) { return i >= first && i % 2 == first % 2; };
        });
        EXPECT_EQ(found, first);
    }
    EXPECT_EQ(findFirstInParts(200, [] { return [](std::size_t) { return false; }; }),
              std::nullopt);
    // A part that throws makes runInParts throw the same exception type.
    EXPECT_THROW(runInParts(200, 1,
                            [](std::size_t part, std::size_t, std::size_t) {
                                if (part == 2) {
                                    throw std::runtime_error("part failed");
                                }
                            }),
                 std::runtime_error);
    setParallelLimits(saved);
}

}  // namespace
}  // namespace clavix::testing
