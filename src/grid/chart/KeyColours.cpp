/*
 * Gives each named key of a count one of the chart's colour indices. It keeps a map from key text
 * to colour between calls, so the same KeyColours must see each new count in turn.
 */
#include "KeyColours.h"

#include <algorithm>
#include <array>

namespace clavix {

std::vector<std::size_t> KeyColours::assign(const ActivityCounts& counts) {
    // Another split column means other key texts, so every remembered colour is dropped.
    if (counts.splitColumn != splitColumn_) {
        colourOfKey_.clear();
        splitColumn_ = counts.splitColumn;
    }
    constexpr std::size_t kNone = kActivityNamedKeys;
    const std::size_t keys = std::min(counts.keys.size(), kActivityNamedKeys);
    std::vector<std::size_t> result(keys, kNone);
    std::array<bool, kActivityNamedKeys> shown{};
    for (std::size_t key = 0; key < keys; ++key) {
        const auto remembered = colourOfKey_.find(counts.keys[key].text);
        // First pass: a key takes back its remembered colour unless a key earlier in this count
        // has taken it already.
        if (remembered != colourOfKey_.end() && !shown[remembered->second]) {
            result[key] = remembered->second;
            shown[remembered->second] = true;
        }
    }
    std::array<bool, kActivityNamedKeys> remembered{};
    for (const auto& [text, colour] : colourOfKey_) {
        remembered[colour] = true;
    }
    for (std::size_t key = 0; key < keys; ++key) {
        if (result[key] != kNone) {
            continue;
        }
        std::size_t colour = 0;
        // Second pass, for keys still without a colour: take the lowest colour that is neither
        // shown nor remembered.
        while (colour < kActivityNamedKeys && (shown[colour] || remembered[colour])) {
            ++colour;
        }
        if (colour == kActivityNamedKeys) {
            // If none is left, take the lowest colour no shown key holds.
            colour = static_cast<std::size_t>(std::find(shown.begin(), shown.end(), false) -
                                              shown.begin());
        }
        // The key whose colour this was gives it up: it gets another when it comes back.
        std::erase_if(colourOfKey_, [colour](const auto& entry) { return entry.second == colour; });
        colourOfKey_[counts.keys[key].text] = colour;
        shown[colour] = true;
        result[key] = colour;
    }
    return result;
}

}  // namespace clavix
