#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <vector>

namespace clavix {

class SummaryTracker;
struct SummaryTable;

// The summary as a table: the first column holds each row's value (its header the down
// column's caption), then one column per across value, "Other" and "Total"; the totals row
// stays last whatever the order. Sorting by a column orders the other rows by it, largest
// first at a first click on a count. Each cell tells screen readers its row, column, presses
// and rate (Qt::AccessibleTextRole); cells far above their column's median are bold.
class SummaryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SummaryModel(SummaryTracker& tracker, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The column the rows are ordered by and how: the Total column, largest first, until a
    // header is clicked.
    int sortColumn() const;
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The table's row a model row shows (the totals row for the last).
    std::size_t tableRow(int row) const;
    // The table's rows in the order shown, the totals row left out.
    const std::vector<std::size_t>& rowOrder() const { return rowOrder_; }

private:
    const SummaryTable& table() const;
    void orderRows();

    SummaryTracker& tracker_;
    std::vector<std::size_t> rowOrder_;
    std::vector<bool> standOut_;
    // The Total column is the last whatever the columns before it, so it stays the one sorted
    // by when they change.
    bool sortByTotal_ = true;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace clavix
