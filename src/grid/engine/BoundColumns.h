#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Column.h"
#include "GridColumns.h"
#include "RowMask.h"
#include "WorkingTable.h"

namespace clavix {

// The table column that each grid column shows, found by its bound field's name. A grid
// column whose field the table lacks (a closed table has none) has no column, and all its
// values count as null. Valid until the table changes.
class BoundColumns {
public:
    BoundColumns() = default;
    explicit BoundColumns(const WorkingTable& table) : recordCount_(table.RecordCount()) {
        for (std::size_t i = 0; i < gridColumns.size(); ++i) {
            const int field = table.fieldIndex(gridColumns[i].fieldName);
            columns_[i] = field < 0 ? nullptr : &table.column(field);
        }
    }

    std::size_t recordCount() const { return recordCount_; }
    // Nothing for a grid column without a field, or for a number that is no grid column.
    const Column* column(int gridColumn) const {
        return gridColumn < 0 || gridColumn >= static_cast<int>(columns_.size())
                   ? nullptr
                   : columns_[static_cast<std::size_t>(gridColumn)];
    }

    // The null records of a grid column that has a column, made once: every filter change
    // needs it for each column it tests.
    const RowMask& nulls(int gridColumn) const {
        auto& mask = nulls_[static_cast<std::size_t>(gridColumn)];
        if (!mask) {
            mask = RowMask::fromWords(recordCount_, column(gridColumn)->nullWords());
        }
        return *mask;
    }

    // The first and last day a date column holds, nulls left out ({1, 0} without a day); made
    // once.
    std::pair<std::int32_t, std::int32_t> dayRange(int gridColumn) const {
        auto& range = dayRanges_[static_cast<std::size_t>(gridColumn)];
        if (!range) {
            const Column& dates = *column(gridColumn);
            const auto& days = dates.dayNumbers();
            std::pair<std::int32_t, std::int32_t> found{1, 0};
            for (std::size_t row = 0; row < recordCount_ && row < days.size(); ++row) {
                if (dates.isNull(row)) {
                    continue;
                }
                const std::int32_t day = days[row];
                found = found.first > found.second
                            ? std::pair{day, day}
                            : std::pair{std::min(found.first, day), std::max(found.second, day)};
            }
            range = found;
        }
        return *range;
    }

private:
    std::size_t recordCount_ = 0;
    std::array<const Column*, gridColumns.size()> columns_{};
    mutable std::array<std::optional<RowMask>, gridColumns.size()> nulls_;
    mutable std::array<std::optional<std::pair<std::int32_t, std::int32_t>>, gridColumns.size()>
        dayRanges_;
};

}  // namespace clavix
