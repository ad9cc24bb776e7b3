#include "TextCodes.h"

#include <algorithm>

namespace clavix {

void TextCodes::widenFor(std::uint32_t code) {
    // A null stays null in the wider width; any other code keeps its value.
    const auto keep = [](auto stored) { return widened(stored); };
    if (stored_.as<std::uint8_t>() != nullptr && !fits<std::uint8_t>(code)) {
        if (fits<std::uint16_t>(code)) {
            stored_.widenTo<std::uint16_t>(
                [&keep](auto stored) { return static_cast<std::uint16_t>(keep(stored)); });
        } else {
            stored_.widenTo<std::uint32_t>(keep);
        }
    } else if (stored_.as<std::uint16_t>() != nullptr && !fits<std::uint16_t>(code)) {
        stored_.widenTo<std::uint32_t>(keep);
    }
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
    widenFor(widest);
    // Cut to this width, a mapped null becomes this width's null.
    const auto appendTo = [&part, &codeHere](auto& stored) {
        using T = typename std::decay_t<decltype(stored)>::value_type;
        part.visit([&stored, &codeHere](const auto& from) {
            const std::size_t start = stored.size();
            stored.resize(start + from.size());
            for (std::size_t row = 0; row < from.size(); ++row) {
                const std::uint32_t code = from[row];
                stored[start + row] =
                    static_cast<T>(code == kNullCode ? kNullCode : codeHere[code]);
            }
        });
    };
    if (auto* bytes = stored_.as<std::uint8_t>()) {
        appendTo(*bytes);
    } else if (auto* pairs = stored_.as<std::uint16_t>()) {
        appendTo(*pairs);
    } else {
        appendTo(*stored_.as<std::uint32_t>());
    }
}

}  // namespace clavix
