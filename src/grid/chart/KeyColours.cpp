#include "KeyColours.h"

#include <algorithm>
#include <array>
#include <optional>

namespace clavix {

std::vector<std::size_t> KeyColours::assign(const ActivityCounts& counts) {
    if (counts.splitColumn != splitColumn_) {
        colourOfKey_.clear();
        splitColumn_ = counts.splitColumn;
    }
    const std::size_t keys = std::min(counts.keys.size(), kActivityNamedKeys);
    std::vector<std::optional<std::size_t>> chosen(keys);
    std::array<bool, kActivityNamedKeys> shown{};
    for (std::size_t key = 0; key < keys; ++key) {
        const auto remembered = colourOfKey_.find(counts.keys[key].text);
        if (remembered != colourOfKey_.end() && !shown[remembered->second]) {
            chosen[key] = remembered->second;
            shown[remembered->second] = true;
        }
    }
    std::array<bool, kActivityNamedKeys> remembered{};
    for (const auto& [text, colour] : colourOfKey_) {
        remembered[colour] = true;
    }
    std::vector<std::size_t> result(keys);
    for (std::size_t key = 0; key < keys; ++key) {
        if (!chosen[key]) {
            std::size_t colour = 0;
            while (colour < kActivityNamedKeys && (shown[colour] || remembered[colour])) {
                ++colour;
            }
            if (colour == kActivityNamedKeys) {
                colour = static_cast<std::size_t>(std::find(shown.begin(), shown.end(), false) -
                                                  shown.begin());
            }
            // The key whose colour this was gives it up: it gets another when it comes back.
            std::erase_if(colourOfKey_,
                          [colour](const auto& entry) { return entry.second == colour; });
            colourOfKey_[counts.keys[key].text] = colour;
            shown[colour] = true;
            chosen[key] = colour;
        }
        result[key] = *chosen[key];
    }
    return result;
}

}  // namespace clavix
