/*
 * Remembers group states as one common state plus the groups set against it. Each exception is
 * stored as its grouped columns' values down to its level, keyed by a hash chained over those
 * values. find hashes a record's values the same way and compares them against stored paths with
 * that hash. ancestors_ counts the hash of every group above each exception, so callers can skip
 * looking up groups with none below. valueHash and sameValue must agree: values sameValue finds
 * equal must hash alike.
 */
#include "ExpandedGroups.h"

#include <bit>
#include <functional>
#include <string_view>

namespace clavix {

namespace {

// A missing column, a record past the column's end and a null all count as no value: a null Value
// to valueAt, hash 0 to valueHash.
bool holdsValue(const Column* column, std::size_t record) {
    return column != nullptr && record < column->rowCount() && !column->isNull(record);
}

Value valueAt(const Column* column, std::size_t record) {
    return holdsValue(column, record) ? column->value(record) : Value();
}

// Values that sameValue finds the same hash alike.
std::uint64_t valueHash(const Column* column, std::size_t record) {
    if (!holdsValue(column, record)) {
        return 0;
    }
    switch (column->kind()) {
        case FieldKind::String:
            return std::hash<std::string_view>()(column->text(record));
        case FieldKind::SmallInt:
            return static_cast<std::uint64_t>(column->smallInt(record));
        case FieldKind::Float:
            return std::bit_cast<std::uint64_t>(column->number(record));
        case FieldKind::Date:
            return static_cast<std::uint64_t>(column->dayNumbers()[record]);
        default:
            return 0;
    }
}

// Only a value of the column's own kind matches. Floats compare by bits, as valueHash hashes them,
// so 0.0 and -0.0 differ.
bool sameValue(const Column* column, std::size_t record, const Value& value) {
    if (!holdsValue(column, record)) {
        return value.isNull();
    }
    switch (column->kind()) {
        case FieldKind::String:
            return value.isText() && value.asText() == column->text(record);
        case FieldKind::SmallInt:
            return value.isSmallInt() && value.asSmallInt() == column->smallInt(record);
        case FieldKind::Float:
            return value.isNumber() && std::bit_cast<std::uint64_t>(value.asNumber()) ==
                                           std::bit_cast<std::uint64_t>(column->number(record));
        case FieldKind::Date:
            return value.isDate() && value.asDate().dayNumber() == column->dayNumbers()[record];
        default:
            return value.isNull();
    }
}

// Folds one more level's value into the hash of the levels above, so the hash depends on the
// values and their order.
std::uint64_t extendedHash(std::uint64_t hash, const Column* column, std::size_t record) {
    hash = (hash ^ valueHash(column, record)) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// The hashes of a group's values down to each level: hashes[i] for the group above it at level
// i, the last for the group itself.
std::vector<std::uint64_t> pathHashes(const ExpandedGroups::Columns& columns, std::size_t record,
                                      std::size_t level) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(level + 1);
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i <= level; ++i) {
        hash = extendedHash(hash, columns[i], record);
        hashes.push_back(hash);
    }
    return hashes;
}

}  // namespace

void ExpandedGroups::setAll(bool expanded) {
    commonState_ = expanded;
    exceptions_.clear();
    ancestors_.clear();
}

// Setting a group to the common state drops its exception; setting it against the common state
// adds one.
void ExpandedGroups::set(const Columns& columns, std::size_t record, std::size_t level,
                         bool expanded) {
    if (expanded == commonState_) {
        erase(columns, record, level);
    } else {
        insert(columns, record, level);
    }
}

ExpandedGroups::Paths::const_iterator ExpandedGroups::findPath(std::uint64_t hash,
                                                               const Columns& columns,
                                                               std::size_t record,
                                                               std::size_t level) const {
    // Hashes can collide, so each path with this hash is compared value by value. The length check
    // keeps a group from matching a path of another level.
    const auto [first, last] = exceptions_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const std::vector<Value>& path = it->second;
        bool same = path.size() == level + 1;
        for (std::size_t i = 0; same && i <= level; ++i) {
            same = sameValue(columns[i], record, path[i]);
        }
        if (same) {
            return it;
        }
    }
    return exceptions_.end();
}

ExpandedGroups::Found ExpandedGroups::find(const Columns& columns, std::size_t record,
                                           std::size_t level) const {
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i <= level; ++i) {
        hash = extendedHash(hash, columns[i], record);
    }
    // Nothing lies below the innermost groups, the most of them by far.
    const bool innermost = level + 1 >= columns.size();
    const bool exception = findPath(hash, columns, record, level) != exceptions_.end();
    // An exception flips the common state: with every group collapsed, a stored group is open.
    return {exception != commonState_, !innermost && ancestors_.contains(hash)};
}

void ExpandedGroups::insert(const Columns& columns, std::size_t record, std::size_t level) {
    const std::vector<std::uint64_t> hashes = pathHashes(columns, record, level);
    // Adding it again would double its ancestor counts.
    if (findPath(hashes.back(), columns, record, level) != exceptions_.end()) {
        return;
    }
    std::vector<Value> path;
    path.reserve(level + 1);
    for (std::size_t i = 0; i <= level; ++i) {
        path.push_back(valueAt(columns[i], record));
    }
    exceptions_.emplace(hashes.back(), std::move(path));
    // Only the groups above get entries, one each per exception.
    ancestors_.insert(hashes.begin(), hashes.end() - 1);
}

void ExpandedGroups::erase(const Columns& columns, std::size_t record, std::size_t level) {
    const std::vector<std::uint64_t> hashes = pathHashes(columns, record, level);
    const auto found = findPath(hashes.back(), columns, record, level);
    if (found == exceptions_.end()) {
        return;
    }
    exceptions_.erase(found);
    for (std::size_t i = 0; i < level; ++i) {
        // Removes one occurrence per level, not every one, so other exceptions under the same
        // groups keep theirs.
        ancestors_.erase(ancestors_.find(hashes[i]));
    }
}

}  // namespace clavix
