/*
 * Presents the tracker's SummaryTable as a flat table: view column 0 holds row headings and
 * columns 1..n the table's value columns. Rows appear in the order rowOrder_ gives, and places
 * past its end map to the table's total row. The tracker's about-to-change and changed signals
 * bracket a model reset, in which the sort settings are checked, the rows reordered and the
 * stand-out cells computed again. sort keeps persistent indexes on the same table rows across a
 * reorder.
 */
#include "SummaryModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <numeric>

#include "FilterCriteria.h"
#include "SummaryTracker.h"

namespace clavix {

SummaryModel::SummaryModel(SummaryTracker& tracker, QObject* parent)
    : QAbstractTableModel(parent), tracker_(tracker) {
    // The reset begins before the table changes, so views drop their cached rows first.
    connect(&tracker_, &SummaryTracker::tableAboutToChange, this, &SummaryModel::beginResetModel);
    connect(&tracker_, &SummaryTracker::tableChanged, this, [this] {
        // When the new table has too few columns for the sort column, sorting falls back to totals
        // descending, the table's own order.
        if (!sortByTotal_ && sortColumn_ >= columnCount()) {
            sortByTotal_ = true;
            sortOrder_ = Qt::DescendingOrder;
        }
        orderRows();
        standOut_ = standOutCells(table());
        endResetModel();
    });
    orderRows();
    standOut_ = standOutCells(table());
}

const SummaryTable& SummaryModel::table() const {
    return tracker_.table();
}

// While downColumn is negative the model shows nothing, neither rows nor columns.
int SummaryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || table().downColumn < 0 ? 0 : static_cast<int>(table().rowCount());
}

int SummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || table().downColumn < 0 ? 0
                                                      : static_cast<int>(table().columnCount()) + 1;
}

// A place beyond the ordered rows maps to the total row.
std::size_t SummaryModel::tableRow(int row) const {
    const auto place = static_cast<std::size_t>(row);
    return place < rowOrder_.size() ? rowOrder_[place] : table().totalRow();
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const SummaryTable& shown = table();
    const std::size_t row = tableRow(index.row());
    const bool heading = index.column() == 0;
    // A heading cell is looked up in the total column; a value cell at view column 3 reads table
    // column 2.
    const std::size_t column =
        heading ? shown.totalColumn() : static_cast<std::size_t>(index.column() - 1);
    switch (role) {
        case Qt::DisplayRole:
            return heading ? shown.rowText(row)
                           : summaryValueText(shown.value(row, column), shown.measure);
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole: {
            // What the colour says on screen is said in words to a screen reader too.
            const bool marked = !heading && standOut_[row * shown.columnCount() + column];
            const QString description = summaryCellDescription(shown, row, column);
            return marked ? tr("%1, far above the column's median").arg(description) : description;
        }
        case Qt::TextAlignmentRole:
            return heading ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole: {
            const bool marked = !heading && standOut_[row * shown.columnCount() + column];
            // The whole total row is bold, and so is any marked cell.
            if (!marked && row != shown.totalRow()) {
                return {};
            }
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole:
            if (!heading && standOut_[row * shown.columnCount() + column]) {
                return QBrush(QColor(255, 214, 153));
            }
            return {};
        default:
            return {};
    }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return section == 0 ? columnCaption(table().downColumn)
                            : table().columnText(static_cast<std::size_t>(section - 1));
    }
    if (role == Qt::InitialSortOrderRole) {
        // A first click sorts headings ascending and values descending.
        return section == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
    return {};
}

// Sorting by total is reported as the last view column.
int SummaryModel::sortColumn() const {
    return sortByTotal_ ? columnCount() - 1 : sortColumn_;
}

// The table row under each persistent index is recorded before reordering; afterwards placeOfRow
// finds that row's new place and the index is moved there.
void SummaryModel::sort(int column, Qt::SortOrder order) {
    // Before the first count there is no column to sort by.
    if (column < 0 || column >= columnCount()) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> tableRows;
    for (const QModelIndex& index : before) {
        tableRows.push_back(tableRow(index.row()));
    }
    sortByTotal_ = column == columnCount() - 1;
    sortColumn_ = column;
    sortOrder_ = order;
    orderRows();
    // Example: with order {2, 0, 1}, table row 2 is at place 0, row 0 at place 1 and row 1 at
    // place 2.
    std::vector<int> placeOfRow(table().rowCount(), static_cast<int>(rowOrder_.size()));
    for (std::size_t place = 0; place < rowOrder_.size(); ++place) {
        placeOfRow[rowOrder_[place]] = static_cast<int>(place);
    }
    QModelIndexList after;
    for (std::size_t i = 0; i < tableRows.size(); ++i) {
        after.push_back(index(placeOfRow[tableRows[i]], before[static_cast<int>(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SummaryModel::orderRows() {
    const SummaryTable& shown = table();
    rowOrder_.resize(shown.rows.size());
    std::iota(rowOrder_.begin(), rowOrder_.end(), std::size_t{0});
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const int sortBy = sortColumn();
    // Totals descending keeps the identity order, and so does a missing or out-of-range sort
    // column.
    if (shown.downColumn < 0 || (sortByTotal_ && descending) || sortBy < 0 ||
        sortBy > static_cast<int>(shown.columnCount())) {
        // The table comes largest first by its totals.
        return;
    }
    // The heading column sorts by compareSummaryKeys; the stable sort keeps equal keys in table
    // order.
    if (sortBy == 0) {
        std::stable_sort(rowOrder_.begin(), rowOrder_.end(), [&](std::size_t a, std::size_t b) {
            const int order = compareSummaryKeys(shown.rows[a], shown.rows[b]);
            return descending ? order > 0 : order < 0;
        });
        return;
    }
    const auto column = static_cast<std::size_t>(sortBy - 1);
    // A cell without a value (a rate without orders) comes last either way.
    const auto key = [&](std::size_t row) { return shown.value(row, column); };
    std::stable_sort(rowOrder_.begin(), rowOrder_.end(), [&](std::size_t a, std::size_t b) {
        const std::optional<double> x = key(a);
        const std::optional<double> y = key(b);
        if (!x || !y) {
            // Example: the values 5, none and 3 sort ascending to 3, 5, none and descending to 5,
            // 3, none.
            return x.has_value() && !y.has_value();
        }
        return descending ? *x > *y : *x < *y;
    });
}

}  // namespace clavix
