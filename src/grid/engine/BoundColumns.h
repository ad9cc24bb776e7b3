#pragma once

#include <array>
#include <cstddef>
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

    // The lowest and highest number a float or date column holds (nulls count as 0), as
    // doubles, dates as day numbers; made once.
    std::pair<double, double> numberRange(int gridColumn) const {
        auto& range = ranges_[static_cast<std::size_t>(gridColumn)];
        if (!range) {
            const Column& data = *column(gridColumn);
            range = data.kind() == FieldKind::Date ? rangeOf(data.dayNumbers(), recordCount_)
                                                   : rangeOf(data.numbers(), recordCount_);
        }
        return *range;
    }

private:
    template <typename T>
    static std::pair<double, double> rangeOf(const std::vector<T>& data, std::size_t count) {
        double low = 0.0;
        double high = 0.0;
        for (std::size_t row = 0; row < count && row < data.size(); ++row) {
            const auto value = static_cast<double>(data[row]);
            low = value < low ? value : low;
            high = value > high ? value : high;
        }
        return {low, high};
    }

    std::size_t recordCount_ = 0;
    std::array<const Column*, gridColumns.size()> columns_{};
    mutable std::array<std::optional<RowMask>, gridColumns.size()> nulls_;
    mutable std::array<std::optional<std::pair<double, double>>, gridColumns.size()> ranges_;
};

}  // namespace clavix
