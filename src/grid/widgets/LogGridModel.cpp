/*
 * Exposes the engine's visible rows as a Qt table model and turns the engine's change signals into
 * Qt's begin/end notifications. Each "about to" signal ends any change still pending, begins a
 * reset, an insert or a remove, and records it in pending_; visibleRowsChanged ends it, or wraps
 * an unannounced change in an empty reset. After an insert or remove the group row's
 * GroupExpandedRole is reported changed. Cells are read from the engine when asked.
 */
#include "LogGridModel.h"

#include "LogGridEngine.h"

#include <utility>

namespace clavix {

namespace {

// Numbers show right-aligned.
bool isNumberColumn(int column) {
    const FieldKind kind = gridColumn(column).kind;
    return kind == FieldKind::SmallInt || kind == FieldKind::Float;
}

}  // namespace

LogGridModel::LogGridModel(LogGridEngine& engine, QObject* parent)
    : QAbstractTableModel(parent), engine_(engine), columnCount_(engine.columnCount()) {
    connect(&engine_, &LogGridEngine::visibleRowsAboutToChange, this, [this] {
        // Ending any pending change first keeps begin/end pairs from nesting.
        finishChange();
        beginResetModel();
        pending_ = Change::Reset;
    });
    connect(&engine_, &LogGridEngine::groupAboutToOpen, this, [this](int row, int count) {
        finishChange();
        // The rows below the group row: a group at row 4 opening 3 rows inserts rows 5..7.
        beginInsertRows({}, row + 1, row + count);
        pending_ = Change::Insert;
        changedGroupRow_ = row;
    });
    connect(&engine_, &LogGridEngine::groupAboutToClose, this, [this](int row, int count) {
        finishChange();
        beginRemoveRows({}, row + 1, row + count);
        pending_ = Change::Remove;
        changedGroupRow_ = row;
    });
    connect(&engine_, &LogGridEngine::visibleRowsChanged, this, [this] {
        // Rows changed without warning: an empty reset pair still tells the views.
        if (pending_ == Change::None) {
            beginResetModel();
            pending_ = Change::Reset;
        }
        finishChange();
    });
}

void LogGridModel::finishChange() {
    const Change change = std::exchange(pending_, Change::None);
    switch (change) {
        case Change::Reset:
            // The only change that may bring or take a set's columns.
            columnCount_ = engine_.columnCount();
            endResetModel();
            break;
        case Change::Insert:
            endInsertRows();
            // The group row's own expanded state changed along with the rows below it.
            groupStateChanged();
            break;
        case Change::Remove:
            endRemoveRows();
            groupStateChanged();
            break;
        case Change::None:
            break;
    }
}

void LogGridModel::groupStateChanged() {
    // The whole group row is reported, since it is drawn across every column.
    emit dataChanged(index(changedGroupRow_, 0), index(changedGroupRow_, columnCount() - 1),
                     {GroupExpandedRole});
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : engine_.visibleRowCount();
}

int LogGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    // A view may ask for a row it still remembers after the rows changed.
    if (!index.isValid() || index.column() >= columnCount() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    // Any row that is not a data row is a group row.
    const bool groupRow = !engine_.isDataRow(row);
    switch (role) {
        case Qt::DisplayRole:
            // A group row has no cell text: its text is in GroupTextRole.
            return groupRow ? QVariant() : QVariant(engine_.displayText(row, index.column()));
        case Qt::TextAlignmentRole:
            if (isNumberColumn(index.column())) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::AccessibleTextRole:
            if (groupRow) {
                return engine_.groupRowText(row) +
                       (engine_.isExpanded(row) ? tr(", expanded") : tr(", collapsed"));
            }
            return engine_.displayText(row, index.column());
        case IsGroupRowRole:
            return groupRow;
        case GroupTextRole:
            return groupRow ? QVariant(engine_.groupRowText(row)) : QVariant();
        case GroupLevelRole:
            // Answered for data rows as well as group rows.
            return engine_.groupLevel(row);
        case GroupExpandedRole:
            return groupRow && engine_.isExpanded(row);
        default:
            return {};
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const GridColumn& column = gridColumn(section);
    switch (role) {
        case Qt::DisplayRole:
            // The caption is read as Latin-1 with its explicit length, so it needs no terminator.
            return QString::fromLatin1(column.caption.data(),
                                       static_cast<qsizetype>(column.caption.size()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    // Cells are enabled and selectable but never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace clavix
