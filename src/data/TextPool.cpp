#include "TextPool.h"

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace clavix {

namespace {

std::size_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

}  // namespace

std::uint32_t TextPool::intern(std::string_view text) {
    const std::less<const char*> before;
    if (!bytes_.empty() && !before(text.data(), bytes_.data()) &&
        before(text.data(), bytes_.data() + bytes_.size())) {
        // A part of a pooled text: copy it before the buffer may move.
        return intern(std::string(text));
    }
    // Kept at most half full, so probe runs stay short.
    if (2 * (std::size_t{size()} + 1) > slots_.size()) {
        rehash(slots_.empty() ? 64 : slots_.size() * 2);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(text) & mask;
    while (slots_[slot] != kEmptySlot) {
        if (at(slots_[slot]) == text) {
            return slots_[slot];
        }
        slot = (slot + 1) & mask;
    }
    if (bytes_.size() + text.size() > std::numeric_limits<std::uint32_t>::max() ||
        size() == kEmptySlot - 1) {
        throw std::length_error("Too many distinct texts in one column");
    }
    const std::uint32_t code = size();
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    slots_[slot] = code;
    return code;
}

void TextPool::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, kEmptySlot);
    const std::size_t mask = slotCount - 1;
    for (std::uint32_t code = 0; code < size(); ++code) {
        std::size_t slot = hashOf(at(code)) & mask;
        while (slots_[slot] != kEmptySlot) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = code;
    }
}

void TextPool::clear() {
    bytes_ = {};
    offsets_ = {0};
    slots_ = {};
}

std::size_t TextPool::memoryUsage() const {
    return bytes_.capacity() + (offsets_.capacity() + slots_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace clavix
