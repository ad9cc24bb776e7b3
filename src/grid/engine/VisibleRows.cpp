/*
 * Keeps the display order of the passing records and, when columns are grouped, a pre-order list
 * of groups plus the flat list of visible rows. rebuild and append fill order_, buildGroups cuts
 * it into groups_, and layout walks groups_ to make rows_. Ungrouped (depth_ 0), rows_ stays empty
 * and a row is just its place in order_. Each rows_ entry is a place in order_ or a group index
 * tagged with kGroupBit. Any change to the expanded flags needs a following layout, as
 * setExpanded, setAllExpanded and expandPathTo do.
 */
#include "VisibleRows.h"

#include <algorithm>

namespace clavix {

void VisibleRows::rebuild(const RowMask& passing, const std::vector<const ColumnRanks*>& ranks,
                          const std::function<bool(const RecordGroup&)>& startsExpanded) {
    depth_ = ranks.size();
    order_.clear();
    order_.reserve(passing.count());
    passing.forEachSet(
        [this](std::size_t row) { order_.push_back(static_cast<std::uint32_t>(row)); });
    groups_.clear();
    rows_.clear();
    if (depth_ == 0) {
        return;
    }
    sortByRanks(ranks);
    buildGroups(ranks);
    for (auto& group : groups_) {
        group.expanded = startsExpanded(group);
    }
    layout();
}

void VisibleRows::append(std::optional<std::uint32_t> firstReplaced,
                         std::vector<std::uint32_t> added,
                         const std::vector<const ColumnRanks*>& ranks,
                         const std::function<bool(const RecordGroup&)>& startsExpanded) {
    const auto replaced = [firstReplaced](std::uint32_t record) {
        return firstReplaced && record >= *firstReplaced;
    };
    if (depth_ == 0) {
        // With order_ in ascending record numbers, the replaced records (all at or above
        // firstReplaced) sit at its end, and the ascending added ones go after the rest.
        while (!order_.empty() && replaced(order_.back())) {
            order_.pop_back();
        }
        order_.insert(order_.end(), added.begin(), added.end());
        return;
    }
    if (firstReplaced) {
        // Grouped, a replaced record may lie anywhere in order_.
        std::erase_if(order_, replaced);
    }
    // Orders two records by their ranks, outermost column first; records of one group compare
    // equal.
    const auto groupsBefore = [&ranks](std::uint32_t a, std::uint32_t b) {
        for (const ColumnRanks* level : ranks) {
            if (level->ranks[a] != level->ranks[b]) {
                return level->ranks[a] < level->ranks[b];
            }
        }
        return false;
    };
    // New records come after every record of their group, which all have lower numbers.
    std::stable_sort(added.begin(), added.end(), groupsBefore);
    std::vector<std::uint32_t> merged;
    merged.reserve(order_.size() + added.size());
    // A merge: upper_bound puts each added record after every kept record of its group. Because
    // added is sorted the same way, each search starts where the last ended. order_ must already
    // be ordered by these ranks, as the sort and earlier merges leave it.
    auto from = order_.begin();
    for (const std::uint32_t record : added) {
        const auto place = std::upper_bound(from, order_.end(), record, groupsBefore);
        merged.insert(merged.end(), from, place);
        merged.push_back(record);
        from = place;
    }
    merged.insert(merged.end(), from, order_.end());
    order_.swap(merged);
    // Group bounds shift with every insertion, so all groups are rebuilt and every group's state
    // is asked again.
    groups_.clear();
    buildGroups(ranks);
    for (auto& group : groups_) {
        group.expanded = startsExpanded(group);
    }
    layout();
}

void VisibleRows::sortByRanks(const std::vector<const ColumnRanks*>& ranks) {
    // A stable counting sort per grouped column, innermost first, leaves the records ordered
    // by all of them and in record order within equal values, in linear time.
    std::vector<std::uint32_t> sorted(order_.size());
    std::vector<std::uint32_t> starts;
    for (auto level = ranks.rbegin(); level != ranks.rend(); ++level) {
        const auto& rankOf = (*level)->ranks;
        // starts gives where each rank's records begin: counting at rank + 1, then summing.
        // Example: ranks 2, 0, 2 with maxRank 2 give counts [0,1,0,2] and sums [0,1,1,3], so the
        // rank-0 record goes to place 0 and the rank-2 records to 1 and 2, in their current order.
        // No rank may exceed maxRank.
        starts.assign(static_cast<std::size_t>((*level)->maxRank) + 2, 0);
        for (const std::uint32_t record : order_) {
            ++starts[rankOf[record] + 1];
        }
        for (std::size_t i = 1; i < starts.size(); ++i) {
            starts[i] += starts[i - 1];
        }
        for (const std::uint32_t record : order_) {
            sorted[starts[rankOf[record]]++] = record;
        }
        order_.swap(sorted);
    }
}

// groups_ is built in pre-order; open[level] is the index of the group currently open at that
// level.
void VisibleRows::buildGroups(const std::vector<const ColumnRanks*>& ranks) {
    std::vector<std::size_t> open(depth_, 0);
    // Nothing after these groups is in groups_ yet, so its size is each one's subtreeEnd.
    const auto close = [this, &open](std::size_t fromLevel, std::uint32_t position) {
        for (std::size_t level = fromLevel; level < depth_; ++level) {
            RecordGroup& group = groups_[open[level]];
            group.end = position;
            group.subtreeEnd = static_cast<std::uint32_t>(groups_.size());
        }
    };
    for (std::size_t position = 0; position < order_.size(); ++position) {
        std::size_t level = 0;
        if (position > 0) {
            const std::uint32_t record = order_[position];
            const std::uint32_t previous = order_[position - 1];
            // Groups from the first differing level inward end here; with no difference the record
            // joins the innermost open group.
            while (level < depth_ && ranks[level]->ranks[record] == ranks[level]->ranks[previous]) {
                ++level;
            }
            if (level == depth_) {
                continue;
            }
            close(level, static_cast<std::uint32_t>(position));
        }
        // Example, two levels, records keyed (A,x), (A,y), (B,x): groups A[0,2) subtreeEnd 3,
        // Ax[0,1), Ay[1,2), B[2,3) subtreeEnd 5, Bx[2,3).
        for (; level < depth_; ++level) {
            open[level] = groups_.size();
            groups_.push_back({level, static_cast<std::uint32_t>(position), 0, 0, false});
        }
    }
    if (!order_.empty()) {
        close(0, static_cast<std::uint32_t>(order_.size()));
    }
}

// A collapsed group skips its subtree via subtreeEnd. Open outer groups show their records only
// through their sub-groups' rows.
void VisibleRows::layout() {
    rows_.clear();
    std::size_t index = 0;
    while (index < groups_.size()) {
        const RecordGroup& group = groups_[index];
        rows_.push_back(kGroupBit | static_cast<std::uint32_t>(index));
        if (!group.expanded) {
            index = group.subtreeEnd;
            continue;
        }
        if (group.level + 1 == depth_) {
            for (std::uint32_t position = group.begin; position < group.end; ++position) {
                rows_.push_back(position);
            }
        }
        ++index;
    }
}

std::size_t VisibleRows::positionAt(std::size_t row) const {
    if (depth_ == 0) {
        return row;
    }
    const std::uint32_t entry = rows_[row];
    return (entry & kGroupBit) != 0 ? groups_[entry & ~kGroupBit].begin : entry;
}

std::size_t VisibleRows::rowOfPosition(std::size_t position) const {
    if (depth_ == 0) {
        return position < order_.size() ? position : npos;
    }
    // Rows run in ascending order of the places they start at; a group row comes before the
    // first of its records.
    auto row = std::lower_bound(
        rows_.begin(), rows_.end(), position, [this](std::uint32_t entry, std::size_t wanted) {
            const std::uint32_t start =
                (entry & kGroupBit) != 0 ? groups_[entry & ~kGroupBit].begin : entry;
            return start < wanted;
        });
    // A group and its first sub-groups can all start at the record's place; they are passed over.
    // A data row for another place, or a group starting elsewhere, means a collapsed group hides
    // the record.
    for (; row != rows_.end(); ++row) {
        if ((*row & kGroupBit) == 0) {
            return *row == position ? static_cast<std::size_t>(row - rows_.begin()) : npos;
        }
        if (groups_[*row & ~kGroupBit].begin != position) {
            return npos;
        }
    }
    return npos;
}

// Walks the sub-groups as layout does, counting rows instead of making them; head's own flag is
// never read.
std::size_t VisibleRows::rowsUnder(std::size_t group) const {
    const RecordGroup& head = groups_[group];
    if (head.level + 1 == depth_) {
        return head.end - head.begin;
    }
    std::size_t rows = 0;
    std::size_t index = group + 1;
    while (index < head.subtreeEnd) {
        const RecordGroup& inner = groups_[index];
        ++rows;
        if (!inner.expanded) {
            index = inner.subtreeEnd;
            continue;
        }
        if (inner.level + 1 == depth_) {
            rows += inner.end - inner.begin;
        }
        ++index;
    }
    return rows;
}

void VisibleRows::setExpanded(std::size_t group, bool expanded) {
    if (groups_[group].expanded != expanded) {
        groups_[group].expanded = expanded;
        layout();
    }
}

void VisibleRows::setAllExpanded(bool expanded) {
    for (auto& group : groups_) {
        group.expanded = expanded;
    }
    layout();
}

// A group not holding the place is skipped with its subtree. A group holding it is opened and its
// first sub-group tried next. A place outside every group gives an empty path.
std::vector<std::size_t> VisibleRows::expandPathTo(std::size_t position) {
    std::vector<std::size_t> path;
    std::size_t index = 0;
    while (index < groups_.size()) {
        RecordGroup& group = groups_[index];
        if (position < group.begin || position >= group.end) {
            index = group.subtreeEnd;
            continue;
        }
        group.expanded = true;
        path.push_back(index);
        if (group.level + 1 == depth_) {
            break;
        }
        ++index;
    }
    layout();
    return path;
}

}  // namespace clavix
