/*
 * Schedules work across threads. The typed runInOrder calls detail::runInOrder, which builds one
 * OrderedQueue, starts helper threads that loop in work() beside the caller, and rethrows the
 * first failure once all of them have joined. In work(), a thread claims the next index, makes it
 * outside the lock, and then takes made items in index order. runInParts builds on this with a
 * take that does nothing. Two process-wide atomics hold the scan limits: partCountFor reads them
 * and setParallelLimits replaces them.
 */
#include "ParallelParts.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace clavix {

namespace {

// hardware_concurrency may report 0 when the count is unknown, so the clamp keeps at least one
// thread. 1 << 16 is 65536 items a thread.
ParallelLimits defaultLimits() {
    // A few cores are plenty for scans of ten million rows; more only cost start-up.
    constexpr std::size_t kMostThreads = 8;
    const std::size_t cores = std::thread::hardware_concurrency();
    return {std::clamp<std::size_t>(cores, 1, kMostThreads), std::size_t{1} << 16};
}

std::atomic<std::size_t> limitThreads{defaultLimits().threads};
std::atomic<std::size_t> limitMinItems{defaultLimits().minItemsPerThread};

// The state the threads of one runInOrder share, under its lock.
class OrderedQueue {
public:
    // waiting is raised to 1 because with 0 the first index could never be claimed: claimed_ <
    // taken_ is false at the start. make and take are held by reference; they are arguments of
    // detail::runInOrder, which outlives the queue.
    OrderedQueue(std::size_t count, std::size_t waiting,
                 const std::function<void(std::size_t)>& make,
                 const std::function<void(std::size_t)>& take)
        : count_(count),
          waiting_(std::max<std::size_t>(waiting, 1)),
          make_(make),
          take_(take),
          made_(count),
          errors_(count) {}

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // claimed_ - taken_ counts the items being made or waiting to be taken. With waiting
            // 2, index 2 cannot be claimed until index 0 has been taken.
            progress_.wait(lock, [this] {
                return stopped_ || claimed_ >= count_ || claimed_ < taken_ + waiting_;
            });
            if (stopped_ || claimed_ >= count_) {
                return;
            }
            const std::size_t index = claimed_++;
            lock.unlock();
            std::exception_ptr error;
            try {
                make_(index);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            errors_[index] = error;
            made_[index] = true;
            takeInOrder(lock);
        }
    }

    void rethrowFailure() const {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    // The one thread that finds the oldest item made takes it, and those after it that are
    // made; the others go on making meanwhile.
    void takeInOrder(std::unique_lock<std::mutex>& lock) {
        // taking_ keeps every other thread out while the taker runs take without the lock. A
        // thread that finishes meanwhile only marks its item made, and the taker's next pass picks
        // it up. A failed make arrives here as error and is recorded without calling take.
        while (!taking_ && !stopped_ && taken_ < count_ && made_[taken_]) {
            const std::size_t index = taken_;
            std::exception_ptr error = errors_[index];
            taking_ = true;
            lock.unlock();
            if (!error) {
                try {
                    take_(index);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            taking_ = false;
            ++taken_;
            // stopped_ makes every waiting or claiming thread return. notify_all also wakes the
            // makers whose slot this take opened.
            if (error) {
                stopped_ = true;
                failure_ = error;
            }
            progress_.notify_all();
        }
    }

    const std::size_t count_;
    const std::size_t waiting_;
    const std::function<void(std::size_t)>& make_;
    const std::function<void(std::size_t)>& take_;
    std::mutex mutex_;
    std::condition_variable progress_;
    std::size_t claimed_ = 0;
    std::size_t taken_ = 0;
    bool taking_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::vector<bool> made_;
    std::vector<std::exception_ptr> errors_;
};

}  // namespace

void detail::runInOrder(std::size_t count, OrderedLimits limits,
                        const std::function<void(std::size_t)>& make,
                        const std::function<void(std::size_t)>& take) {
    OrderedQueue queue(count, limits.waiting, make, take);
    // There are never more threads than items. A count of 0 starts no helper, and work() returns
    // at once.
    const std::size_t threads = std::min<std::size_t>(std::max(limits.threads, 1u), count);
    std::vector<std::jthread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) {
            helpers.emplace_back([&queue] { queue.work(); });
        }
    } catch (const std::system_error&) {
        // The threads that did start, this one among them, share the work.
    }
    queue.work();
    // Clearing the jthreads joins them, so every helper has left the queue before its failure is
    // rethrown and before the queue goes out of scope.
    helpers.clear();
    queue.rethrowFailure();
}

ParallelLimits parallelLimits() {
    return {limitThreads.load(), limitMinItems.load()};
}

void setParallelLimits(ParallelLimits limits) {
    // Both limits are kept at 1 or more because partCountFor divides by minItemsPerThread.
    limitThreads = std::max<std::size_t>(limits.threads, 1);
    limitMinItems = std::max<std::size_t>(limits.minItemsPerThread, 1);
}

std::size_t partCountFor(std::size_t count) {
    const ParallelLimits limits = parallelLimits();
    // For example, 200000 items at 65536 a thread with 8 threads gives 3 parts, and 1000 items
    // gives 0, which is raised to 1.
    return std::clamp<std::size_t>(count / limits.minItemsPerThread, 1, limits.threads);
}

void runInParts(
    std::size_t count, std::size_t alignment,
    const std::function<void(std::size_t part, std::size_t begin, std::size_t end)>& work) {
    const std::size_t parts = partCountFor(count);
    const std::size_t step = alignment == 0 ? 1 : alignment;
    // Each part a whole number of steps long, the last taking what is left.
    const std::size_t steps = (count + step - 1) / step;
    // With count 10, alignment 4 and 3 parts, steps is 3 and the boundaries are 0, 4, 8 and 10.
    // With fewer steps than parts, a leading part is empty: count 2, alignment 4 and 2 parts give
    // [0,0) and [0,2). A count of 0 still runs one empty part.
    const auto boundary = [&](std::size_t part) {
        return part == parts ? count : std::min(count, steps * part / parts * step);
    };
    // Setting waiting to the part count means no part waits for a take.
    runInOrder(
        parts, {static_cast<unsigned>(parts), parts},
        [&](std::size_t part) { work(part, boundary(part), boundary(part + 1)); },
        [](std::size_t) {});
}

}  // namespace clavix
