#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Column.h"
#include "DisplayText.h"
#include "GridColumns.h"
#include "RowMask.h"
#include "WorkingTable.h"

namespace clavix {

// The table column that each grid column shows, found by its bound field's name. A grid
// column whose field the table lacks (a closed table has none) has no column, and all its
// values count as null. Valid until the table changes.
//
// The columns shown are the first count() of them: the eleven, then Session No. when the
// table holds SESSION_NO, then Location when it holds LOCATION.
class BoundColumns {
public:
    BoundColumns() = default;
    explicit BoundColumns(const WorkingTable& table) : recordCount_(table.RecordCount()) {
        for (int i = 0; i < kGridColumnLimit; ++i) {
            const int field = table.fieldIndex(gridColumn(i).fieldName);
            columns_[static_cast<std::size_t>(i)] = field < 0 ? nullptr : &table.column(field);
        }
        count_ = columns_[kLocation] != nullptr    ? kLocation + 1
                 : columns_[kSessionNo] != nullptr ? kSessionNo + 1
                                                   : kSessionColumnCount;
    }

    // How many columns the grid shows: kSessionColumnCount for one session.
    int count() const { return count_; }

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

    // The lowest and highest whole number a column holds: the day numbers of a date column,
    // the numbers of a float column that show as integer digits; nulls and other numbers left
    // out, {1, 0} without any. Made once.
    std::pair<std::int64_t, std::int64_t> wholeRange(int gridColumn) const {
        auto& range = wholeRanges_[static_cast<std::size_t>(gridColumn)];
        if (!range) {
            const Column& data = *column(gridColumn);
            range = data.kind() == FieldKind::Date ? wholeRangeOf(data, data.dayNumbers())
                                                   : data.numbers().visit([&](const auto& numbers) {
                                                         return wholeRangeOf(data, numbers);
                                                     });
        }
        return *range;
    }

private:
    template <typename Values>
    std::pair<std::int64_t, std::int64_t> wholeRangeOf(const Column& data,
                                                       const Values& values) const {
        std::pair<std::int64_t, std::int64_t> found{1, 0};
        for (std::size_t row = 0; row < recordCount_ && row < values.size(); ++row) {
            if (data.isNull(row) || !showsAsInteger(static_cast<double>(values[row]))) {
                continue;
            }
            const auto whole = static_cast<std::int64_t>(values[row]);
            found = found.first > found.second
                        ? std::pair{whole, whole}
                        : std::pair{std::min(found.first, whole), std::max(found.second, whole)};
        }
        return found;
    }

    std::size_t recordCount_ = 0;
    int count_ = kSessionColumnCount;
    std::array<const Column*, kGridColumnLimit> columns_{};
    mutable std::array<std::optional<RowMask>, kGridColumnLimit> nulls_;
    mutable std::array<std::optional<std::pair<std::int64_t, std::int64_t>>, kGridColumnLimit>
        wholeRanges_;
};

}  // namespace clavix
