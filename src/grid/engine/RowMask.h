#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ParallelParts.h"

namespace clavix {

// One bit per record of a table: the records that pass a condition, a group or the filter.
class RowMask {
public:
    RowMask() = default;
    RowMask(std::size_t size, bool set) : size_(size), words_((size + 63) / 64, set ? ~0ull : 0) {
        clearTail();
    }

    std::size_t size() const { return size_; }
    bool test(std::size_t row) const { return (words_[row >> 6] >> (row & 63)) & 1u; }
    std::vector<std::uint64_t>& words() { return words_; }
    const std::vector<std::uint64_t>& words() const { return words_; }

    RowMask& operator&=(const RowMask& other) {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            words_[i] &= other.words_[i];
        }
        return *this;
    }
    RowMask& operator|=(const RowMask& other) {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            words_[i] |= other.words_[i];
        }
        return *this;
    }
    void flip() {
        for (auto& word : words_) {
            word = ~word;
        }
        clearTail();
    }
    std::size_t count() const {
        std::size_t total = 0;
        for (const auto word : words_) {
            total += static_cast<std::size_t>(std::popcount(word));
        }
        return total;
    }
    // Calls f(row) for every set bit, in ascending order.
    template <typename F>
    void forEachSet(F&& f) const {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            for (std::uint64_t word = words_[i]; word != 0; word &= word - 1) {
                f(i * 64 + static_cast<std::size_t>(std::countr_zero(word)));
            }
        }
    }

    // The first size bits of words laid out as words() holds them; missing bits are 0.
    static RowMask fromWords(std::size_t size, const std::vector<std::uint64_t>& words) {
        RowMask mask(size, false);
        const std::size_t count = std::min(words.size(), mask.words_.size());
        std::copy(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count),
                  mask.words_.begin());
        mask.clearTail();
        return mask;
    }

    // Sets every bit from a test of each row, a word at a time.
    template <typename Test>
    static RowMask fromTest(std::size_t size, Test&& test) {
        RowMask mask(size, false);
        mask.fillWords(0, mask.words_.size(), test);
        return mask;
    }

    // As fromTest, with the rows split over parts (runInParts) that each test with a test of
    // their own from makeTest(), made on the calling thread: a test may keep a cache.
    template <typename MakeTest>
    static RowMask fromTestsInParts(std::size_t size, MakeTest&& makeTest) {
        RowMask mask(size, false);
        const std::size_t parts = partCountFor(size);
        std::vector<decltype(makeTest())> tests;
        tests.reserve(parts);
        for (std::size_t part = 0; part < parts; ++part) {
            tests.push_back(makeTest());
        }
        runInParts(size, 64, [&](std::size_t part, std::size_t begin, std::size_t end) {
            mask.fillWords(begin / 64, (end + 63) / 64, tests[part]);
        });
        return mask;
    }

private:
    template <typename Test>
    void fillWords(std::size_t firstWord, std::size_t endWord, Test& test) {
        for (std::size_t i = firstWord; i < endWord; ++i) {
            const std::size_t base = i * 64;
            const std::size_t end = base + 64 < size_ ? base + 64 : size_;
            std::uint64_t word = 0;
            for (std::size_t row = base; row < end; ++row) {
                word |= static_cast<std::uint64_t>(test(row) ? 1u : 0u) << (row - base);
            }
            words_[i] = word;
        }
    }

    void clearTail() {
        if (size_ % 64 != 0 && !words_.empty()) {
            words_.back() &= (1ull << (size_ % 64)) - 1;
        }
    }

    std::size_t size_ = 0;
    std::vector<std::uint64_t> words_;
};

}  // namespace clavix
