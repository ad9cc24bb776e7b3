#pragma once

#include <QAbstractTableModel>

#include "GridColumns.h"

namespace clavix {

class LogGridEngine;

// The log grid's rows and columns: the engine's visible rows, one column per grid column the
// engine shows, in index order (a set's two columns last; the view shows them first). A data row's
// cells are the display texts of its record's fields, read straight from the table's columns when
// shown; a group row carries its text and state in the roles below for the view to draw across the
// row. No row is copied. Opening or closing a group inserts or removes the rows below it, so a
// selection elsewhere survives; any other change of the engine's rows resets the model.
class LogGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        IsGroupRowRole = Qt::UserRole + 1,  // bool
        GroupTextRole,                      // "Caption : value"
        GroupLevelRole,                     // 0 for the outermost grouping
        GroupExpandedRole,                  // bool
    };

    explicit LogGridModel(LogGridEngine& engine, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum class Change { None, Reset, Insert, Remove };

    void finishChange();
    void groupStateChanged();

    LogGridEngine& engine_;
    Change pending_ = Change::None;
    // The engine's column count as the views know it: it changes only inside a reset.
    int columnCount_;
    int changedGroupRow_ = -1;
};

}  // namespace clavix
