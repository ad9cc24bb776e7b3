#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "BoundColumns.h"

namespace clavix {

// The search text that typing builds in one column, and the records it finds: those whose
// display text in the column begins with it, letter case ignored. Places are indexes into the
// display order of all passing records, collapsed groups included.
class IncrementalSearch {
public:
    const QString& text() const { return text_; }

    // Extends the text (starting afresh in another column) and finds the first match from
    // `from` on, wrapping round to the top. When nothing matches the text stays as it was.
    std::optional<std::size_t> type(const QString& typed, int column, std::size_t from,
                                    const std::vector<std::uint32_t>& order,
                                    const BoundColumns& columns);
    // The next match after a place (from the top without one) / the previous one before a
    // place, without wrapping.
    std::optional<std::size_t> next(std::optional<std::size_t> after,
                                    const std::vector<std::uint32_t>& order,
                                    const BoundColumns& columns) const;
    std::optional<std::size_t> previous(std::size_t from, const std::vector<std::uint32_t>& order,
                                        const BoundColumns& columns) const;
    void backspace();
    void end();

private:
    QString text_;
    int column_ = -1;
};

}  // namespace clavix
