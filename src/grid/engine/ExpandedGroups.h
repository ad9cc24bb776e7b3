#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Column.h"
#include "Value.h"

namespace clavix {

// The groups the user has opened, by the values they group on down to their level, so that
// they stay open across filter changes and new sessions as long as those values are there.
// A group is named by the grouped columns (outermost first; null for a column the table
// lacks), one of its records and its level. Looking a group up hashes its values straight
// from the columns: a rebuild asks for every one of hundreds of thousands of groups and must
// not make a text or a value for each.
class ExpandedGroups {
public:
    using Columns = std::vector<const Column*>;

    struct Found {
        bool expanded = false;
        // Whether an opened group may lie below it; never false when one does, so that the
        // groups below one without need no look-up.
        bool mayHoldExpanded = false;
    };

    bool empty() const { return paths_.empty(); }
    void clear();
    void insert(const Columns& columns, std::size_t record, std::size_t level);
    void erase(const Columns& columns, std::size_t record, std::size_t level);
    Found find(const Columns& columns, std::size_t record, std::size_t level) const;

private:
    using Paths = std::unordered_multimap<std::uint64_t, std::vector<Value>>;

    Paths::const_iterator findPath(std::uint64_t hash, const Columns& columns, std::size_t record,
                                   std::size_t level) const;

    Paths paths_;  // by the hash of their values
    // The hash of every group above an opened one, once for each opened group below it.
    std::unordered_multiset<std::uint64_t> ancestors_;
};

}  // namespace clavix
