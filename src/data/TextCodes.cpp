#include "TextCodes.h"

#include <algorithm>

namespace clavix {

namespace {

template <typename To, typename From>
std::vector<To> widened(const std::vector<From>& from) {
    std::vector<To> to;
    to.reserve(std::max(from.capacity(), from.size()));
    for (const From code : from) {
        to.push_back(code == std::numeric_limits<From>::max() ? std::numeric_limits<To>::max()
                                                              : To{code});
    }
    return to;
}

}  // namespace

std::size_t TextCodes::size() const {
    return std::visit([](const auto& stored) { return stored.size(); }, stored_);
}

std::size_t TextCodes::width() const {
    return std::visit(
        [](const auto& stored) {
            return sizeof(typename std::decay_t<decltype(stored)>::value_type);
        },
        stored_);
}

std::uint32_t TextCodes::nullOfWidth() const {
    return std::visit(
        [](const auto& stored) -> std::uint32_t {
            return std::numeric_limits<typename std::decay_t<decltype(stored)>::value_type>::max();
        },
        stored_);
}

void TextCodes::widenFor(std::uint32_t code) {
    if (const auto* bytes = std::get_if<0>(&stored_)) {
        if (code < std::numeric_limits<std::uint16_t>::max()) {
            stored_ = widened<std::uint16_t>(*bytes);
            return;
        }
        stored_ = widened<std::uint32_t>(*bytes);
        return;
    }
    if (const auto* pairs = std::get_if<1>(&stored_)) {
        stored_ = widened<std::uint32_t>(*pairs);
    }
}

void TextCodes::reserve(std::size_t rows) {
    std::visit([rows](auto& stored) { stored.reserve(rows); }, stored_);
}

void TextCodes::clear() {
    stored_ = std::vector<std::uint8_t>{};
}

void TextCodes::truncate(std::size_t rows) {
    std::visit(
        [rows](auto& stored) {
            if (rows < stored.size()) {
                stored.resize(rows);
            }
        },
        stored_);
}

void TextCodes::appendMapped(const TextCodes& part, const std::vector<std::uint32_t>& codeHere) {
    // The width the part's rows need, not its whole pool: a text interned for a record that
    // then failed is in the pool but in no row, and one pass over the rows would not widen.
    std::uint32_t widest = 0;
    part.visit([&widest, &codeHere](const auto& from) {
        for (std::size_t row = 0; row < from.size(); ++row) {
            const std::uint32_t code = from[row];
            if (code != kNullCode) {
                widest = std::max(widest, codeHere[code]);
            }
        }
    });
    if (widest >= nullOfWidth()) {
        widenFor(widest);
    }
    std::visit(
        [&part, &codeHere](auto& stored) {
            using T = typename std::decay_t<decltype(stored)>::value_type;
            part.visit([&stored, &codeHere](const auto& from) {
                const std::size_t start = stored.size();
                stored.resize(start + from.size());
                for (std::size_t row = 0; row < from.size(); ++row) {
                    const std::uint32_t code = from[row];
                    stored[start + row] = code == kNullCode ? std::numeric_limits<T>::max()
                                                            : static_cast<T>(codeHere[code]);
                }
            });
        },
        stored_);
}

std::size_t TextCodes::memoryUsage() const {
    return std::visit(
        [](const auto& stored) {
            return stored.capacity() * sizeof(typename std::decay_t<decltype(stored)>::value_type);
        },
        stored_);
}

}  // namespace clavix
