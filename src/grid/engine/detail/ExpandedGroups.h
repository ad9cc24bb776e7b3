#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Column.h"
#include "Value.h"

namespace clavix {

// Which groups are open: a state every group has (collapsed at first, all open after
// "expand all") and the groups the user has opened or closed against it, by the values they
// group on down to their level. So the groups keep their state across filter changes and new
// sessions as long as those values are there, and opening every group of a million stores
// nothing per group. A group is named by the grouped columns (outermost first; null for a
// column the table lacks), one of its records and its level. Looking a group up hashes its
// values straight from the columns: a rebuild asks for every one of hundreds of thousands of
// groups and must not make a text or a value for each.
class ExpandedGroups {
public:
    using Columns = std::vector<const Column*>;

    struct Found {
        bool expanded = false;
        // Whether a group set against the common state may lie below it; never false when one
        // does, so that the groups below one without need no look-up.
        bool mayHoldExceptions = false;
    };

    // Whether every group has the common state, which then needs no look-up.
    bool allAlike() const { return exceptions_.empty(); }
    bool commonState() const { return commonState_; }
    // Every group collapsed, or every group open.
    void setAll(bool expanded);
    void set(const Columns& columns, std::size_t record, std::size_t level, bool expanded);
    Found find(const Columns& columns, std::size_t record, std::size_t level) const;

private:
    using Paths = std::unordered_multimap<std::uint64_t, std::vector<Value>>;

    Paths::const_iterator findPath(std::uint64_t hash, const Columns& columns, std::size_t record,
                                   std::size_t level) const;

    void insert(const Columns& columns, std::size_t record, std::size_t level);
    void erase(const Columns& columns, std::size_t record, std::size_t level);

    bool commonState_ = false;
    Paths exceptions_;  // the groups set against the common state, by the hash of their values
    // The hash of every group above an exception, once for each exception below it.
    std::unordered_multiset<std::uint64_t> ancestors_;
};

}  // namespace clavix
