#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "FilterCriteria.h"

namespace clavix {

// The drop-down of recently used filters: up to ten condition trees, the most recent first,
// each at most once.
class RecentFilters {
public:
    static constexpr std::size_t kCapacity = 10;

    // Puts the tree first, dropping an equal one further down and the oldest beyond ten. An
    // empty tree is not remembered.
    void remember(const FilterGroup& root);

    std::size_t size() const { return roots_.size(); }
    // Throws std::out_of_range for an index past the last.
    const FilterGroup& at(std::size_t index) const;
    // The descriptions the drop-down shows, most recent first.
    std::vector<QString> descriptions() const;

private:
    std::vector<FilterGroup> roots_;
};

}  // namespace clavix
