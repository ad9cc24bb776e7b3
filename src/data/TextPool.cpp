#include "TextPool.h"

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace clavix {

namespace {

// A copy interns a text of every record: a hash of short texts eight bytes at a time, inline,
// costs a fraction of the library's. Codes follow the order texts come in, whatever the hash.
std::size_t hashOf(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = text.size() * kMultiplier;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    };
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        mix(word);
    }
    if (at < text.size()) {
        std::uint64_t word = 0;
        for (std::size_t shift = 0; at < text.size(); ++at, shift += 8) {
            word |= std::uint64_t{static_cast<unsigned char>(text[at])} << shift;
        }
        mix(word);
    }
    hash *= 0x94D049BB133111EBULL;
    return hash ^ (hash >> 32);
}

// Inline, eight bytes at a time: a library call per probe costs more than the short texts'
// comparison itself.
bool sameText(std::string_view text, std::string_view other) {
    if (text.size() != other.size()) {
        return false;
    }
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::uint64_t otherWord = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        std::memcpy(&otherWord, other.data() + at, sizeof otherWord);
        if (word != otherWord) {
            return false;
        }
    }
    for (; at < text.size(); ++at) {
        if (text[at] != other[at]) {
            return false;
        }
    }
    return true;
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
        if (sameText(at(slots_[slot]), text)) {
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
