#include "IncrementalSearch.h"

#include <algorithm>

#include "DisplayTextMatcher.h"
#include "ParallelParts.h"
#include "StartsWithMatcher.h"

namespace clavix {

namespace {

// The first of count places, taken in the order placeAt(i) gives them, whose record's display
// text in the column begins with the text; nothing without a text or a column to search. The
// places are split over the cores (findFirstInParts), each part with a matcher of its own.
template <typename PlaceAt>
std::optional<std::size_t> findMatch(const QString& text, int column,
                                     const std::vector<std::uint32_t>& order,
                                     const BoundColumns& columns, std::size_t count,
                                     PlaceAt placeAt) {
    const Column* bound = columns.column(column);
    if (text.isEmpty() || bound == nullptr || bound->rowCount() < columns.recordCount()) {
        return std::nullopt;
    }
    const StartsWithMatcher test(text);
    const auto found = findFirstInParts(count, [&] {
        return [&, startsWith = DisplayTextMatcher(columns, column, test)](
                   std::size_t index) mutable { return startsWith(order[placeAt(index)]); };
    });
    return found ? std::optional(placeAt(*found)) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> IncrementalSearch::type(const QString& typed, int column,
                                                   std::size_t from,
                                                   const std::vector<std::uint32_t>& order,
                                                   const BoundColumns& columns) {
    if (column != column_) {
        end();
    }
    const QString extended = text_ + typed;
    const std::size_t count = order.size();
    const std::size_t start = from < count ? from : 0;
    // From the start to the end, then round from the top.
    const auto found =
        findMatch(extended, column, order, columns, count, [start, count](std::size_t index) {
            return index < count - start ? start + index : index - (count - start);
        });
    if (found) {
        text_ = extended;
        column_ = column;
    }
    return found;
}

std::optional<std::size_t> IncrementalSearch::next(std::optional<std::size_t> after,
                                                   const std::vector<std::uint32_t>& order,
                                                   const BoundColumns& columns) const {
    const std::size_t first = after ? *after + 1 : 0;
    const std::size_t count = first < order.size() ? order.size() - first : 0;
    return findMatch(text_, column_, order, columns, count,
                     [first](std::size_t index) { return first + index; });
}

std::optional<std::size_t> IncrementalSearch::previous(std::size_t from,
                                                       const std::vector<std::uint32_t>& order,
                                                       const BoundColumns& columns) const {
    const std::size_t before = std::min(from, order.size());
    return findMatch(text_, column_, order, columns, before,
                     [before](std::size_t index) { return before - 1 - index; });
}

void IncrementalSearch::backspace() {
    text_.chop(1);
}

void IncrementalSearch::end() {
    text_.clear();
    column_ = -1;
}

}  // namespace clavix
