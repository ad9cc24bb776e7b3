#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace clavix {

// The distinct texts of one text column, each with a 32-bit code. A session repeats a few
// hundred prompts and button names over a million rows, so rows hold codes, not texts.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    std::uint32_t intern(std::string_view text);
    std::string_view at(std::uint32_t code) const { return texts_[code]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }
    void clear();
    std::size_t memoryUsage() const;

private:
    std::deque<std::string> texts_;  // a deque keeps the texts in place as it grows
    std::unordered_map<std::string_view, std::uint32_t> codes_;
};

}  // namespace clavix
