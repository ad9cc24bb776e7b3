#include "ParallelParts.h"

#include <algorithm>
#include <future>
#include <thread>

namespace clavix {

namespace {

ParallelLimits defaultLimits() {
    // A few cores are plenty for scans of ten million rows; more only cost start-up.
    constexpr std::size_t kMostThreads = 8;
    const std::size_t cores = std::thread::hardware_concurrency();
    return {std::clamp<std::size_t>(cores, 1, kMostThreads), std::size_t{1} << 16};
}

std::atomic<std::size_t> limitThreads{defaultLimits().threads};
std::atomic<std::size_t> limitMinItems{defaultLimits().minItemsPerThread};

}  // namespace

ParallelLimits parallelLimits() {
    return {limitThreads.load(), limitMinItems.load()};
}

void setParallelLimits(ParallelLimits limits) {
    limitThreads = std::max<std::size_t>(limits.threads, 1);
    limitMinItems = std::max<std::size_t>(limits.minItemsPerThread, 1);
}

std::size_t partCountFor(std::size_t count) {
    const ParallelLimits limits = parallelLimits();
    return std::clamp<std::size_t>(count / limits.minItemsPerThread, 1, limits.threads);
}

void runInParts(
    std::size_t count, std::size_t alignment,
    const std::function<void(std::size_t part, std::size_t begin, std::size_t end)>& work) {
    const std::size_t parts = partCountFor(count);
    const std::size_t step = alignment == 0 ? 1 : alignment;
    // Each part a whole number of steps long, the last taking what is left.
    const std::size_t steps = (count + step - 1) / step;
    const auto boundary = [&](std::size_t part) {
        return part == parts ? count : std::min(count, steps * part / parts * step);
    };
    std::vector<std::future<void>> others;
    others.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part) {
        others.push_back(std::async(std::launch::async, [&work, &boundary, part] {
            work(part, boundary(part), boundary(part + 1));
        }));
    }
    // The futures wait for their threads when they go, so an exception here cannot leave a part
    // running on state that is gone.
    work(0, 0, boundary(1));
    for (auto& other : others) {
        other.get();
    }
}

}  // namespace clavix
