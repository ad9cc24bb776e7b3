#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "NarrowRows.h"

namespace clavix {

// A text column's row codes into its pool, each stored as narrow as the pool allows: one byte
// while the pool holds fewer than 255 texts, two below 65,535, four beyond. A session's
// prompts, buttons, names and modes number a few hundred at most, so most of a loaded
// session's codes take a byte. The widest value of each width stands for a null row.
class TextCodes {
public:
    static constexpr std::uint32_t kNullCode = 0xFFFFFFFFu;

    // The codes of one width, read as 32-bit codes with kNullCode for a null row.
    template <typename T>
    class View {
    public:
        explicit View(std::span<const T> stored) : stored_(stored) {}
        std::size_t size() const { return stored_.size(); }
        std::uint32_t operator[](std::size_t row) const { return widened(stored_[row]); }

    private:
        std::span<const T> stored_;
    };

    std::size_t size() const { return stored_.size(); }
    // Bytes per row: 1, 2 or 4.
    std::size_t width() const { return stored_.width(); }
    std::uint32_t operator[](std::size_t row) const {
        if (const auto* bytes = stored_.as<std::uint8_t>()) {
            return widened((*bytes)[row]);
        }
        if (const auto* pairs = stored_.as<std::uint16_t>()) {
            return widened((*pairs)[row]);
        }
        return (*stored_.as<std::uint32_t>())[row];
    }
    // Calls f with the View of the codes' width, so that a loop over many rows is compiled once
    // per width and branches on none of them.
    template <typename F>
    decltype(auto) visit(F&& f) const {
        return stored_.visit<View>(std::forward<F>(f));
    }

    void reserve(std::size_t rows) { stored_.reserve(rows); }
    void clear() { stored_.clear(); }
    // Drops the rows from `rows` on.
    void truncate(std::size_t rows) { stored_.truncate(rows); }
    void append(std::uint32_t code) {
        // Cut to a width, the null code becomes that width's null.
        if (auto* bytes = stored_.as<std::uint8_t>();
            bytes != nullptr && fits<std::uint8_t>(code)) {
            bytes->push_back(static_cast<std::uint8_t>(code));
        } else if (auto* pairs = stored_.as<std::uint16_t>();
                   pairs != nullptr && fits<std::uint16_t>(code)) {
            pairs->push_back(static_cast<std::uint16_t>(code));
        } else if (auto* quads = stored_.as<std::uint32_t>(); quads != nullptr) {
            quads->push_back(code);
        } else {
            widenFor(code);
            append(code);
        }
    }
    // Appends another column's codes, each through `codeHere` (the code its text has here).
    void appendMapped(const TextCodes& part, const std::vector<std::uint32_t>& codeHere);
    std::size_t memoryUsage() const { return stored_.memoryUsage(); }

    // Same width and same codes: the stored bytes are equal.
    bool operator==(const TextCodes&) const = default;

private:
    template <typename T>
    static std::uint32_t widened(T code) {
        return code == std::numeric_limits<T>::max() ? kNullCode : std::uint32_t{code};
    }
    template <typename T>
    static bool fits(std::uint32_t code) {
        return code < std::numeric_limits<T>::max() || code == kNullCode;
    }
    // Moves to the narrowest width that holds `code`, unless the present one does.
    void widenFor(std::uint32_t code);

    NarrowRows<std::uint8_t, std::uint16_t, std::uint32_t> stored_;
};

}  // namespace clavix
