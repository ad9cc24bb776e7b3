/*
 * Finds rows whose display text in one column starts with typed text, for type-ahead search in the
 * grid. The object keeps the text typed so far and its column. type extends that text and searches
 * from a given place, wrapping round. next and previous repeat the search forward or backward
 * without changing the text. order maps each place in the shown order to a record number, and
 * every search goes through findMatch, which builds a starts-with matcher over the column.
 */
#include "IncrementalSearch.h"

#include <algorithm>

#include "DisplayTextMatcher.h"
#include "StartsWithTest.h"

namespace clavix {

namespace {

// Hands visit a test of the record at a place; nothing without a text or a column to search.
template <typename Visit>
std::optional<std::size_t> findMatch(const QString& text, int column,
                                     const std::vector<std::uint32_t>& order,
                                     const BoundColumns& columns, Visit&& visit) {
    const Column* bound = columns.column(column);
    // A column with fewer rows than columns.recordCount() is not searched either, and gives
    // nullopt.
    if (text.isEmpty() || bound == nullptr || bound->rowCount() < columns.recordCount()) {
        return std::nullopt;
    }
    DisplayTextMatcher startsWith(columns, column, StartsWithTest(text));
    // The matcher gets the record number stored at the place, while the visitor returns the place
    // itself.
    return visit([&](std::size_t place) { return startsWith(order[place]); });
}

}  // namespace

std::optional<std::size_t> IncrementalSearch::type(const QString& typed, int column,
                                                   std::size_t from,
                                                   const std::vector<std::uint32_t>& order,
                                                   const BoundColumns& columns) {
    // Typing on another column starts a new search, dropping the old text.
    if (column != column_) {
        end();
    }
    const QString extended = text_ + typed;
    const std::size_t count = order.size();
    // A from past the end restarts at place 0. Example: with 8 places and from 5, places 5, 6 and
    // 7 are tried, then 0 to 4.
    const std::size_t start = from < count ? from : 0;
    const auto found = findMatch(extended, column, order, columns,
                                 [&](auto matches) -> std::optional<std::size_t> {
                                     for (std::size_t place = start; place < count; ++place) {
                                         if (matches(place)) {
                                             return place;
                                         }
                                     }
                                     for (std::size_t place = 0; place < start; ++place) {
                                         if (matches(place)) {
                                             return place;
                                         }
                                     }
                                     return std::nullopt;
                                 });
    // Text and column are kept only on a match. A key that finds nothing leaves the search text as
    // it was, so the next key extends the old text.
    if (found) {
        text_ = extended;
        column_ = column;
    }
    return found;
}

std::optional<std::size_t> IncrementalSearch::next(std::optional<std::size_t> after,
                                                   const std::vector<std::uint32_t>& order,
                                                   const BoundColumns& columns) const {
    return findMatch(
        text_, column_, order, columns, [&](auto matches) -> std::optional<std::size_t> {
            // Starts just after after, or at 0 when none is given. It does not wrap, and gives
            // nullopt past the last place.
            for (std::size_t place = after ? *after + 1 : 0; place < order.size(); ++place) {
                if (matches(place)) {
                    return place;
                }
            }
            return std::nullopt;
        });
}

std::optional<std::size_t> IncrementalSearch::previous(std::size_t from,
                                                       const std::vector<std::uint32_t>& order,
                                                       const BoundColumns& columns) const {
    return findMatch(
        text_, column_, order, columns, [&](auto matches) -> std::optional<std::size_t> {
            // Tests places from - 1 down to 0, with from first clamped to order.size(). The place
            // from itself is not tested, and the search does not wrap.
            for (std::size_t place = std::min(from, order.size()); place > 0; --place) {
                if (matches(place - 1)) {
                    return place - 1;
                }
            }
            return std::nullopt;
        });
}

void IncrementalSearch::backspace() {
    // Removes the last character and keeps the column; an empty text stays empty. It does not
    // search again.
    text_.chop(1);
}

void IncrementalSearch::end() {
    // With the text empty, next and previous give nullopt until type finds a match again.
    text_.clear();
    column_ = -1;
}

}  // namespace clavix
