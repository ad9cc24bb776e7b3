#pragma once

#include <QAbstractTableModel>
#include <array>
#include <cstddef>

#include "GridColumns.h"

namespace clavix {

class WorkingTable;

// The log grid's rows and columns over the working copy of the session log: one column per
// grid column, in declared order, each cell the display text of its field. Cells are read
// straight from the table's columns when shown; no row is copied. The model resets whenever
// the table changes.
class LogGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit LogGridModel(WorkingTable& vtblBTN, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The record of vtblBTN that visible row `row` shows.
    std::size_t recordAt(int row) const;
    void tableChanged();

    WorkingTable& table_;
    // Each grid column's field in the table, -1 while the table has no such field.
    std::array<int, gridColumns.size()> fields_{};
};

}  // namespace clavix
