#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace clavix {

// The distinct texts of one text column, each with a 32-bit code. A session repeats a few
// hundred prompts and button names over a million rows, so rows hold codes, not texts. The
// texts sit back to back in one buffer with an open-addressing index of codes: a column of
// tens of thousands of distinct times costs about 20 bytes a text.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // Throws std::length_error when the texts would pass 4 GiB.
    std::uint32_t intern(std::string_view text);
    // Valid until the next intern or clear.
    std::string_view at(std::uint32_t code) const {
        return {bytes_.data() + offsets_[code], offsets_[code + 1] - offsets_[code]};
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
    // The length of all the texts together.
    std::size_t textBytes() const { return bytes_.size(); }
    void clear();
    std::size_t memoryUsage() const;

private:
    static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
    void rehash(std::size_t slotCount);

    std::vector<char> bytes_;
    std::vector<std::uint32_t> offsets_{0};  // text i is bytes_[offsets_[i], offsets_[i + 1])
    std::vector<std::uint32_t> slots_;       // codes by hash; kEmptySlot where free
};

}  // namespace clavix
