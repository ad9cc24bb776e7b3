/*
 * Implements the log grid's accessible table and the cell and header children it makes only when
 * asked for. Every column position a screen reader sees is translated through the view's
 * headerColumns() list, so child, cellAt, indexOfChild, columnDescription and the selection
 * queries all share one column order. Cells and headers are registered in Qt's accessible cache,
 * and their ids are kept in cells_ and headers_, keyed by model row and column and by model
 * column. The table deletes them in forgetCells and in its destructor. modelChange rekeys cells
 * after rows move, and selection answers come from the selection model's ranges, merged into runs
 * of rows.
 */
#include "GridTableAccessible.h"

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "LogGridView.h"

namespace clavix {

namespace {

// Returns the column's place in the view's header order, or -1 when it is not in that list.
// Example: with headerColumns {3, 0, 5}, model column 5 gives 2.
int shownPositionIn(const LogGridView& view, int modelColumn) {
    const std::vector<int> columns = view.headerColumns();
    const auto found = std::find(columns.begin(), columns.end(), modelColumn);
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

// Children are numbered row by row, the header row first; a number past int is no child.
int childNumber(std::int64_t tableRow, int position, int shownColumns) {
    // tableRow counts the header row as 0, so data row r is passed as r + 1. With 3 shown columns,
    // data row 1 at position 1 gives 2 * 3 + 1 = 7. The product is taken in 64 bits so that it
    // cannot wrap before the INT_MAX check.
    const std::int64_t number = tableRow * shownColumns + position;
    return number > INT_MAX ? -1 : static_cast<int>(number);
}

using RowRuns = std::vector<std::pair<int, int>>;

// The rows the ranges select in the column, as sorted, disjoint runs.
RowRuns rowRunsIn(const QItemSelection& ranges, int column) {
    RowRuns runs;
    for (const QItemSelectionRange& range : ranges) {
        // Only ranges that span this column count, and each one counts as its span of rows.
        if (range.isValid() && range.left() <= column && column <= range.right()) {
            runs.emplace_back(range.top(), range.bottom());
        }
    }
    // Sorting by top row puts overlapping and adjacent runs next to each other, so a single pass
    // can merge them.
    std::sort(runs.begin(), runs.end());
    RowRuns merged;
    for (const auto& run : runs) {
        // Adjacent runs merge as well as overlapping ones: (0,2) then (3,5) becomes (0,5). The max
        // keeps a run that lies inside the previous one from shrinking it: (0,4) then (2,3) stays
        // (0,4).
        if (!merged.empty() && run.first <= merged.back().second + 1) {
            merged.back().second = std::max(merged.back().second, run.second);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

// Intersects two sorted, disjoint run lists with one pointer into each. Example: a = {(0,5),
// (8,9)} and b = {(3,8)} give {(3,5), (8,8)}.
RowRuns commonRuns(const RowRuns& a, const RowRuns& b) {
    RowRuns common;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const int top = std::max(a[i].first, b[j].first);
        const int bottom = std::min(a[i].second, b[j].second);
        if (top <= bottom) {
            common.emplace_back(top, bottom);
        }
        // The run that ends first cannot meet any later run of the other list, so that one is
        // passed. On equal ends, b advances, and a's run then finds nothing further in b.
        if (a[i].second < b[j].second) {
            ++i;
        } else {
            ++j;
        }
    }
    return common;
}

QWindow* windowOf(const LogGridView* view) {
    return view != nullptr ? view->window()->windowHandle() : nullptr;
}

// A cell has no widget: it is a model index seen through the view. It lives no longer than
// its table, which deletes it.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    // The cell holds its index as a persistent index, so the index follows its row when rows are
    // inserted or removed above it.
    GridCellAccessible(GridTableAccessible* table, const QModelIndex& index)
        : table_(table), index_(index) {}

    const GridTableAccessible* ownerTable() const { return table_; }
    const QPersistentModelIndex& modelIndex() const { return index_; }

    // The model check keeps a cell made before the view got another model from reading that model.
    // The shown-position check makes a cell invalid while its column is hidden.
    bool isValid() const override {
        const LogGridView* view = table_->view();
        return view != nullptr && index_.isValid() && index_.model() == view->model() &&
               table_->shownPosition(index_.column()) >= 0;
    }
    // There is no QObject behind a cell. Qt reaches it only through the table and the cache id the
    // table registered.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(table_->view()); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            // An AccessibleTextRole value takes precedence, and DisplayRole is used only when that
            // value is empty.
            const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? index_.data(Qt::DisplayRole).toString() : spoken;
        }
        if (t == QAccessible::Description) {
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const LogGridView* view = table_->view();
        // visualRect is in viewport coordinates and is moved to screen coordinates here. A null
        // rect is passed on as null.
        const QRect cell = view->visualRect(index_);
        return cell.isNull() ? QRect()
                             : QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const LogGridView* view = table_->view();
        // The viewport's rectangle on screen. A cell is invisible when its rect does not meet this
        // rectangle, for example when it is scrolled out of view or when rect() is null.
        const QRect shown(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
        state.invisible = !view->isVisible() || !shown.intersects(rect());
        if (const QItemSelectionModel* selection = view->selectionModel()) {
            state.selected = selection->isSelected(index_);
            state.focused = selection->currentIndex() == index_;
        }
        // Whether a cell can be selected or focused depends only on its item flags. The extended
        // and multi states mirror the view's selection mode.
        if (index_.flags().testFlag(Qt::ItemIsSelectable)) {
            state.selectable = true;
            state.focusable = true;
            state.extSelectable = view->selectionMode() == QAbstractItemView::ExtendedSelection;
            state.multiSelectable = view->selectionMode() == QAbstractItemView::MultiSelection;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* header = isValid() ? table_->headerOf(index_.column()) : nullptr;
        return header != nullptr ? QList<QAccessibleInterface*>{header}
                                 : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Reports the shown position, not the model column, so the value matches cellAt's column
    // argument.
    int columnIndex() const override {
        return isValid() ? table_->shownPosition(index_.column()) : -1;
    }
    // Data rows count from 0 here, even though the child numbering puts the header row first.
    int rowIndex() const override { return isValid() ? index_.row() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return table_; }

    // Rows are selected whole, so toggling a cell toggles its row.
    QStringList actionNames() const override { return {toggleAction()}; }
    // The choice between select and unselect comes from this cell's own selected state, and the
    // change is applied to the whole row.
    void doAction(const QString& actionName) override {
        if (actionName != toggleAction() || !isValid()) {
            return;
        }
        if (isSelected()) {
            table_->unselectRow(index_.row());
        } else {
            table_->selectRow(index_.row());
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    GridTableAccessible* table_;
    QPersistentModelIndex index_;
};

class GridHeaderAccessible : public QAccessibleInterface {
public:
    // Keyed by model column rather than by position, so a header stays correct when the user
    // reorders columns.
    GridHeaderAccessible(GridTableAccessible* table, int column) : table_(table), column_(column) {}

    const GridTableAccessible* ownerTable() const { return table_; }
    int modelColumn() const { return column_; }

    bool isValid() const override {
        return table_->view() != nullptr && table_->shownPosition(column_) >= 0;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(table_->view()); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid() || table_->view()->model() == nullptr) {
            return {};
        }
        return table_->view()->model()->headerData(column_, Qt::Horizontal).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QHeaderView* header = table_->view()->horizontalHeader();
        // sectionViewportPosition takes the model (logical) column. The rect spans that section's
        // width and the header's full height.
        const QPoint topLeft(header->sectionViewportPosition(column_), 0);
        return {header->viewport()->mapToGlobal(topLeft),
                QSize(header->sectionSize(column_), header->height())};
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QHeaderView* header = table_->view()->horizontalHeader();
        const QRect shown(header->viewport()->mapToGlobal(QPoint(0, 0)),
                          header->viewport()->size());
        // Invisible when the header is hidden or when the section lies outside the header's
        // viewport.
        state.invisible = !header->isVisible() || !shown.intersects(rect());
        return state;
    }

private:
    GridTableAccessible* table_;
    int column_;
};

}  // namespace

GridTableAccessible::GridTableAccessible(LogGridView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

// Cells and headers are owned through the cache, so each id must be deleted here or its interface
// would outlive the table.
GridTableAccessible::~GridTableAccessible() {
    forgetCells();
    for (const auto& [column, id] : headers_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

LogGridView* GridTableAccessible::view() const {
    return static_cast<LogGridView*>(widget());
}

int GridTableAccessible::shownPosition(int modelColumn) const {
    return view() != nullptr ? shownPositionIn(*view(), modelColumn) : -1;
}

// Offers the table interface itself and leaves every other type to QAccessibleWidget.
void* GridTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// Returns null for a hidden column. Otherwise it makes the header once and reuses it afterwards.
// headers_ is mutable because a const query may have to create one.
QAccessibleInterface* GridTableAccessible::headerOf(int modelColumn) const {
    if (shownPosition(modelColumn) < 0) {
        return nullptr;
    }
    auto found = headers_.find(modelColumn);
    if (found == headers_.end()) {
        // Registered, the cache owns it; it goes with this interface.
        auto* header =
            new GridHeaderAccessible(const_cast<GridTableAccessible*>(this), modelColumn);
        found =
            headers_.emplace(modelColumn, QAccessible::registerAccessibleInterface(header)).first;
    }
    // Looked up through the cache so that the caller gets the same object the cache hands to Qt.
    return QAccessible::accessibleInterface(found->second);
}

// Cells are cached by model row and column. A cached cell is reused only if its persistent index
// still equals the one asked for. Otherwise that cell has moved, and a new one takes the key.
QAccessibleInterface* GridTableAccessible::cellOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != view()->model() || shownPosition(index.column()) < 0) {
        return nullptr;
    }
    const std::pair<int, int> key(index.row(), index.column());
    auto found = cells_.find(key);
    if (found != cells_.end()) {
        const auto* cached =
            static_cast<GridCellAccessible*>(QAccessible::accessibleInterface(found->second));
        if (cached != nullptr && cached->modelIndex() == index) {
            return QAccessible::accessibleInterface(found->second);
        }
        // Rows moved while no screen reader listened: the cell there is another one now.
        QAccessible::deleteAccessibleInterface(found->second);
        cells_.erase(found);
    }
    // The const_cast is needed because the cell keeps a non-const table pointer, which it uses to
    // change the selection through doAction.
    auto* cell = new GridCellAccessible(const_cast<GridTableAccessible*>(this), index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    cells_.emplace(key, id);
    return cell;
}

// Children 0 to shown-1 are the headers, and after them come the cells row by row. Example with 3
// shown columns: child 7 is row 7/3 - 1 = 1 at position 7 % 3 = 1. This is the inverse of
// childNumber.
QAccessibleInterface* GridTableAccessible::child(int index) const {
    const QAbstractItemModel* model = view()->model();
    const std::vector<int> columns = view()->headerColumns();
    if (index < 0 || model == nullptr || columns.empty()) {
        return nullptr;
    }
    const int shown = static_cast<int>(columns.size());
    const int row = index / shown - 1;
    const int column = columns[static_cast<std::size_t>(index % shown)];
    return row < 0 ? headerOf(column) : cellOf(model->index(row, column));
}

int GridTableAccessible::childCount() const {
    // The +1 counts the header row. The product is taken in 64 bits and clamped, so a very long
    // log reports at most INT_MAX children instead of wrapping.
    const std::int64_t count = std::int64_t{rowCount() + 1} * columnCount();
    return static_cast<int>(std::min<std::int64_t>(count, INT_MAX));
}

int GridTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int shown = columnCount();
    // dynamic_cast tells the two child types apart. A child gets a number only if it belongs to
    // this table and its column is shown. A cell's row is shifted by one to make room for the
    // header row.
    if (const auto* cell = dynamic_cast<const GridCellAccessible*>(child)) {
        const int position = cell->isValid() ? shownPosition(cell->modelIndex().column()) : -1;
        return cell->ownerTable() == this && position >= 0
                   ? childNumber(std::int64_t{cell->modelIndex().row()} + 1, position, shown)
                   : -1;
    }
    if (const auto* header = dynamic_cast<const GridHeaderAccessible*>(child)) {
        const int position = shownPosition(header->modelColumn());
        return header->ownerTable() == this && position >= 0 ? position : -1;
    }
    return -1;
}

QAccessibleInterface* GridTableAccessible::childAt(int x, int y) const {
    const QPoint global(x, y);
    const QWidget* viewport = view()->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(global);
    // The cell area is tried first, then the header. indexAt gives an invalid index on empty
    // space, and cellOf turns that into null.
    if (viewport->rect().contains(inViewport)) {
        return cellOf(view()->indexAt(inViewport));
    }
    const QHeaderView* header = view()->horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFromGlobal(global);
    if (header->isVisible() && header->viewport()->rect().contains(inHeader)) {
        // logicalIndexAt gives the model column, which is what headerOf expects.
        const int column = header->logicalIndexAt(inHeader.x());
        return column >= 0 ? headerOf(column) : nullptr;
    }
    return nullptr;
}

// Null when the view has no valid current index or when that index's column is hidden.
QAccessibleInterface* GridTableAccessible::focusChild() const {
    return cellOf(view()->currentIndex());
}

// column is a shown position and is mapped to its model column here. An out-of-range row yields
// whatever index the model returns for it.
QAccessibleInterface* GridTableAccessible::cellAt(int row, int column) const {
    const std::vector<int> columns = view()->headerColumns();
    if (view()->model() == nullptr || column < 0 || column >= static_cast<int>(columns.size())) {
        return nullptr;
    }
    return cellOf(view()->model()->index(row, columns[static_cast<std::size_t>(column)]));
}

QString GridTableAccessible::columnDescription(int column) const {
    const std::vector<int> columns = view()->headerColumns();
    if (view()->model() == nullptr || column < 0 || column >= static_cast<int>(columns.size())) {
        return {};
    }
    return view()
        ->model()
        ->headerData(columns[static_cast<std::size_t>(column)], Qt::Horizontal)
        .toString();
}

QString GridTableAccessible::rowDescription(int row) const {
    return view()->model() != nullptr ? view()->model()->headerData(row, Qt::Vertical).toString()
                                      : QString();
}

// Counts the shown columns, not the model's columns.
int GridTableAccessible::columnCount() const {
    return view()->model() != nullptr ? static_cast<int>(view()->headerColumns().size()) : 0;
}

int GridTableAccessible::rowCount() const {
    return view()->model() != nullptr ? view()->model()->rowCount() : 0;
}

// A row is reported as selected only when every shown column selects it, whichever ranges do so.
// The run lists are intersected column by column, stopping early once the result is empty.
// Example: column 0 selects (0,9) and column 2 selects (5,12), which gives (5,9).
std::vector<std::pair<int, int>> GridTableAccessible::selectedRuns() const {
    const QItemSelectionModel* selection = view()->selectionModel();
    const std::vector<int> columns = view()->headerColumns();
    if (selection == nullptr || columns.empty()) {
        return {};
    }
    const QItemSelection ranges = selection->selection();
    // A row is selected when each shown column is, whichever ranges say so.
    std::vector<std::pair<int, int>> runs = rowRunsIn(ranges, columns.front());
    for (std::size_t i = 1; i < columns.size() && !runs.empty(); ++i) {
        runs = commonRuns(runs, rowRunsIn(ranges, columns[i]));
    }
    return runs;
}

bool GridTableAccessible::allRowsSelected() const {
    const std::vector<std::pair<int, int>> runs = selectedRuns();
    // True only when the runs collapse to a single run that starts at row 0 and reaches the last
    // row.
    return rowCount() > 0 && runs.size() == 1 && runs.front().first == 0 &&
           runs.front().second >= rowCount() - 1;
}

int GridTableAccessible::selectedRowCount() const {
    std::int64_t rows = 0;
    // Summed in 64 bits and clamped, so that huge selections cannot overflow int.
    for (const auto& [top, bottom] : selectedRuns()) {
        rows += bottom - top + 1;
    }
    return static_cast<int>(std::min<std::int64_t>(rows, INT_MAX));
}

int GridTableAccessible::selectedCellCount() const {
    // Every selected row contributes one cell per shown column, and the count is clamped like the
    // row count.
    const std::int64_t cells = std::int64_t{selectedRowCount()} * columnCount();
    return static_cast<int>(std::min<std::int64_t>(cells, INT_MAX));
}

QList<QAccessibleInterface*> GridTableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const std::vector<int> columns = view()->headerColumns();
    for (const auto& [top, bottom] : selectedRuns()) {
        for (int row = top; row <= bottom; ++row) {
            for (const int column : columns) {
                // Stops at kMostListedCells, so the list can be shorter than selectedCellCount.
                // Cells are listed row by row in shown column order.
                if (cells.size() >= kMostListedCells) {
                    return cells;
                }
                cells.append(cellOf(view()->model()->index(row, column)));
            }
        }
    }
    return cells;
}

QList<int> GridTableAccessible::selectedRows() const {
    QList<int> rows;
    for (const auto& [top, bottom] : selectedRuns()) {
        for (int row = top; row <= bottom; ++row) {
            rows.append(row);
        }
    }
    return rows;
}

// A column counts as selected exactly when every row is selected, so either every shown position
// is selected or none is.
int GridTableAccessible::selectedColumnCount() const {
    return allRowsSelected() ? columnCount() : 0;
}

QList<int> GridTableAccessible::selectedColumns() const {
    QList<int> columns;
    for (int column = 0; column < selectedColumnCount(); ++column) {
        columns.append(column);
    }
    return columns;
}

bool GridTableAccessible::isColumnSelected(int column) const {
    return column >= 0 && column < columnCount() && allRowsSelected();
}

bool GridTableAccessible::isRowSelected(int row) const {
    const std::vector<std::pair<int, int>> runs = selectedRuns();
    return std::any_of(runs.begin(), runs.end(),
                       [row](const auto& run) { return run.first <= row && row <= run.second; });
}

// Refused for a row out of range, or when the view allows no selection. In single-selection mode
// the old selection is cleared first. The Rows flag widens the index at column 0 to the whole row.
bool GridTableAccessible::selectRow(int row) {
    QItemSelectionModel* selection = view()->selectionModel();
    if (selection == nullptr || row < 0 || row >= rowCount() ||
        view()->selectionMode() == QAbstractItemView::NoSelection) {
        return false;
    }
    if (view()->selectionMode() == QAbstractItemView::SingleSelection) {
        selection->clearSelection();
    }
    selection->select(view()->model()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

// Unlike selectRow, this does not check the view's selection mode.
bool GridTableAccessible::unselectRow(int row) {
    QItemSelectionModel* selection = view()->selectionModel();
    if (selection == nullptr || row < 0 || row >= rowCount()) {
        return false;
    }
    selection->select(view()->model()->index(row, 0),
                      QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// The grid selects whole rows only.
bool GridTableAccessible::selectColumn(int) {
    return false;
}

bool GridTableAccessible::unselectColumn(int) {
    return false;
}

void GridTableAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    switch (event->modelChangeType()) {
        // Changed data leaves every key in place, so nothing needs to be done.
        case QAccessibleTableModelChangeEvent::DataChanged:
            return;
        case QAccessibleTableModelChangeEvent::ModelReset:
            // A reset invalidates every persistent index, so every cell is dropped.
            forgetCells();
            return;
        default:
            break;
    }
    // Rows came or went (a group opened or closed): each cell keeps its model index, which
    // moved with its row, and takes its new place; a cell whose row went goes with it.
    std::map<std::pair<int, int>, QAccessible::Id> kept;
    for (const auto& [key, id] : cells_) {
        const auto* cell = static_cast<GridCellAccessible*>(QAccessible::accessibleInterface(id));
        // Each cell takes the key of its persistent index's current place. Example: a cell at
        // (10,2) becomes (13,2) after 3 rows are inserted above it. A cell whose row was removed,
        // or one whose new key is already taken, is deleted.
        const bool placed =
            cell != nullptr && cell->modelIndex().isValid() &&
            kept.emplace(std::pair(cell->modelIndex().row(), cell->modelIndex().column()), id)
                .second;
        if (!placed) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    cells_ = std::move(kept);
}

void GridTableAccessible::forgetCells() {
    for (const auto& [key, id] : cells_) {
        QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
}

// Goes through the view's registered accessible interface, so the returned cell is the same cached
// object that the table gives. The model column is turned into a shown position first because
// cellAt takes positions.
QAccessibleInterface* accessibleCellOf(LogGridView& view, const QModelIndex& index) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
    const int position = index.isValid() ? shownPositionIn(view, index.column()) : -1;
    return cells != nullptr && position >= 0 ? cells->cellAt(index.row(), position) : nullptr;
}

}  // namespace clavix
