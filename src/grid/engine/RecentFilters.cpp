/*
 * Holds the remembered filter trees in one vector, newest first; remember alone changes it, and at
 * and descriptions read it in that order.
 */
#include "RecentFilters.h"

#include <algorithm>
#include <stdexcept>

#include "FilterDescription.h"

namespace clavix {

void RecentFilters::remember(const FilterGroup& root) {
    if (root.children.empty()) {
        return;
    }
    // Removing an equal tree first moves a repeat to the front rather than keeping it twice.
    std::erase(roots_, root);
    roots_.insert(roots_.begin(), root);
    if (roots_.size() > kCapacity) {
        roots_.resize(kCapacity);
    }
}

const FilterGroup& RecentFilters::at(std::size_t index) const {
    if (index >= roots_.size()) {
        throw std::out_of_range("There is no recent filter " + std::to_string(index));
    }
    return roots_[index];
}

std::vector<QString> RecentFilters::descriptions() const {
    std::vector<QString> texts;
    for (const auto& root : roots_) {
        texts.push_back(groupText(root));
    }
    return texts;
}

}  // namespace clavix
