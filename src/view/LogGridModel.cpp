/*
 * Shows the working table's records as a Qt table with the fixed gridColumns. fields_ maps each
 * grid column to a table field index. tableChanged rebuilds that map, and each table change does
 * so inside a model reset, so views never read an old mapping.
 */
#include "LogGridModel.h"

#include <QPointer>
#include <algorithm>
#include <limits>

#include "DisplayText.h"
#include "WorkingTable.h"

namespace clavix {

LogGridModel::LogGridModel(WorkingTable& vtblBTN, QObject* parent)
    : QAbstractTableModel(parent), table_(vtblBTN) {
    // Every entry starts at -1, so a column not matched by tableChanged shows nothing.
    fields_.fill(-1);
    tableChanged();
    // A table keeps its listeners for good, so this one checks that the model still exists.
    table_.addChangeListener([model = QPointer<LogGridModel>(this)] {
        if (model) {
            model->beginResetModel();
            model->tableChanged();
            model->endResetModel();
        }
    });
}

void LogGridModel::tableChanged() {
    for (std::size_t i = 0; i < gridColumns.size(); ++i) {
        // An inactive table maps every column to -1, and data then returns nothing for all cells.
        fields_[i] = table_.Active() ? table_.fieldIndex(gridColumns[i].fieldName) : -1;
    }
}

std::size_t LogGridModel::recordAt(int row) const {
    // Grid rows map one to one onto record positions.
    return static_cast<std::size_t>(row);
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    const std::size_t records = table_.RecordCount();
    // The record count is clamped to the largest int, because Qt row numbers are int.
    return static_cast<int>(
        std::min<std::size_t>(records, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

int LogGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(gridColumns.size());
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    // A view may ask for a row it still remembers after the table lost it.
    if (!index.isValid() || index.column() >= columnCount() || index.row() >= rowCount()) {
        return {};
    }
    const int field = fields_[static_cast<std::size_t>(index.column())];
    // A negative index means the field was not found, and the upper check guards against a table
    // that lost fields since the last reset.
    if (field < 0 || field >= table_.fieldCount()) {
        return {};
    }
    const Column& column = table_.column(field);
    switch (role) {
        case Qt::DisplayRole:
            return displayText(column, recordAt(index.row()));
        case Qt::TextAlignmentRole:
            // SmallInt and Float cells are right aligned; all other kinds are left aligned.
            if (column.kind() == FieldKind::SmallInt || column.kind() == FieldKind::Float) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const GridColumn& column = gridColumns[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            // Captions are taken as Latin-1 bytes.
            return QString::fromLatin1(column.caption.data(),
                                       static_cast<qsizetype>(column.caption.size()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace clavix
