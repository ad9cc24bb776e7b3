/*
 * Builds the log grid widget: a model over the engine, shown in a view beneath the group-by box
 * and the filter panel, and routes each request from those widgets to the engine. The view,
 * header, panels and popups emit signals; the grid answers with engine calls, most of them wrapped
 * in runHandler. Engine signals come back to refresh the panel, the header's filter marks, the
 * grouping display and the focused cell. keepFocusedCell runs on visibleRowsAboutToChange and
 * restoreFocusedCell on visibleRowsChanged, carrying the focus across a rebuild by record, not by
 * row; place and restorePlace do the same for selection, focus and scroll position.
 */
#include "LogGrid.h"

#include <QItemSelection>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ClipboardCopy.h"
#include "ColumnFilterPopup.h"
#include "CustomFilterDialog.h"
#include "ErrorBox.h"
#include "FilterBuilderDialog.h"
#include "FilterHeader.h"
#include "FilterPanel.h"
#include "GridAccessibility.h"
#include "GroupByBox.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"

namespace clavix {

namespace {

// Walks the filter tree recursively and sets the mark of each column a condition names. A column
// outside 0..marks.size()-1, such as -1, marks nothing. Marks are only ever set here, so the
// caller clears them first.
void markColumns(const FilterGroup& group, std::array<bool, kGridColumnLimit>& marks) {
    for (const FilterNode& child : group.children) {
        if (child.isGroup()) {
            markColumns(child.group(), marks);
        } else if (child.condition().column >= 0 &&
                   child.condition().column < static_cast<int>(marks.size())) {
            marks[static_cast<std::size_t>(child.condition().column)] = true;
        }
    }
}

// Consecutive rows as one selection range each, across every column.
QItemSelection rowSelection(const QAbstractItemModel& model, std::vector<int> rows) {
    // Sorting and removing duplicates lets one pass find the runs: rows {7,3,4,5,3} become
    // {3,4,5,7}, giving ranges 3..5 and 7..7, each spanning columns 0..lastColumn. No rows give an
    // empty selection.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int lastColumn = model.columnCount() - 1;
    QItemSelection selection;
    std::size_t first = 0;
    while (first < rows.size()) {
        std::size_t last = first;
        // The run grows only while the next row is exactly one more than the last.
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) {
            ++last;
        }
        selection.select(model.index(rows[first], 0), model.index(rows[last], lastColumn));
        first = last + 1;
    }
    return selection;
}

}  // namespace

// The engine is parented here so that it is destroyed with the grid; the other constructor leaves
// the engine's ownership with its caller.
LogGrid::LogGrid(WorkingTable& vtblBTN, QWidget* parent)
    : LogGrid(*new LogGridEngine(vtblBTN), vtblBTN, parent) {
    engine_->setParent(this);
}

LogGrid::LogGrid(LogGridEngine& engine, WorkingTable& vtblBTN, QWidget* parent)
    : QWidget(parent),
      table_(vtblBTN),
      engine_(&engine),
      model_(new LogGridModel(*engine_, this)),
      view_(new LogGridView(this)),
      groupBy_(new GroupByBox(this)),
      panel_(new FilterPanel(this)) {
    installGridAccessibility();
    setObjectName(QStringLiteral("gridBTNLog"));
    view_->setModel(model_);
    // Focus given to the grid goes to the view.
    setFocusProxy(view_);

    connect(view_, &LogGridView::groupExpandRequested, this, &LogGrid::setGroupExpanded);
    connect(view_, &LogGridView::searchRequested, this, &LogGrid::search);
    connect(view_, &LogGridView::copyRequested, this, &LogGrid::copySelection);
    connect(view_, &LogGridView::filterListRequested, this, &LogGrid::openFilterList);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not from
    // the view.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        makeContextMenu()->popup(view_->viewport()->mapToGlobal(at));
    });
    connect(view_->filterHeader(), &FilterHeader::filterButtonClicked, this,
            &LogGrid::openFilterList);
    view_->filterHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_->filterHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                const FilterHeader* header = view_->filterHeader();
                const int column = header->logicalIndexAt(at);
                // logicalIndexAt gives -1 past the last section, so a right click on empty header
                // space shows no menu.
                if (column >= 0) {
                    makeColumnMenu(column)->popup(header->mapToGlobal(at));
                }
            });
    // The header asks this per column; a column beyond filtered_ reports false. showCriteria keeps
    // filtered_ current.
    view_->filterHeader()->setFilteredTest([this](int column) {
        return column >= 0 && column < static_cast<int>(filtered_.size()) &&
               filtered_[static_cast<std::size_t>(column)];
    });

    connect(groupBy_, &GroupByBox::groupingRequested, this,
            [this](const std::vector<int>& columns) {
                // The box shows nothing itself; its entries change only when the engine emits
                // groupingChanged and showGrouping runs.
                runHandler([&] { engine_->setGrouping(columns); });
            });
    connect(groupBy_, &GroupByBox::expandAllRequested, this,
            [this](bool expand) { engine_->setAllExpanded(expand); });

    connect(panel_, &FilterPanel::clearRequested, this, [this] { engine_->clearFilter(); });
    connect(panel_, &FilterPanel::activeToggled, this,
            [this](bool active) { engine_->setFilterActive(active); });
    connect(panel_, &FilterPanel::recentChosen, this,
            [this](std::size_t index) { runHandler([&] { engine_->applyRecentFilter(index); }); });
    connect(panel_, &FilterPanel::customizeRequested, this, &LogGrid::runFilterBuilder);

    // The model connected to these engine signals in its own constructor, before these
    // connections, so its slots run first: its reset has ended before restoreFocusedCell runs.
    connect(engine_, &LogGridEngine::visibleRowsAboutToChange, this, &LogGrid::keepFocusedCell);
    connect(engine_, &LogGridEngine::visibleRowsChanged, this, [this] {
        restoreFocusedCell();
        view_->setSearchText(engine_->searchText());
        showCriteria();
    });
    connect(engine_, &LogGridEngine::criteriaChanged, this, &LogGrid::showCriteria);
    connect(engine_, &LogGridEngine::recentFiltersChanged, this, &LogGrid::showCriteria);
    connect(engine_, &LogGridEngine::groupingChanged, this, &LogGrid::showGrouping);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBy_);
    layout->addWidget(panel_);
    layout->addWidget(view_, 1);
    setTabOrder(view_, panel_->closeButton());
    showCriteria();
}

// The column is kept even when the focused row is a group row, whose record is not kept;
// restoreFocusedCell then puts the focus on row 0 of that column.
void LogGrid::keepFocusedCell() {
    const QModelIndex current = view_->currentIndex();
    keptColumn_ = current.isValid() ? current.column() : -1;
    keptRecord_.reset();
    if (current.isValid() && engine_->isDataRow(current.row())) {
        keptRecord_ = engine_->recordAt(current.row());
    }
}

void LogGrid::restoreFocusedCell() {
    const int column = std::exchange(keptColumn_, -1);
    // Nothing to restore when no keep preceded the change (column -1), when the view still has a
    // current index (the rows were inserted or removed rather than reset), or when no rows are
    // left.
    if (column < 0 || view_->currentIndex().isValid() || engine_->visibleRowCount() == 0) {
        return;
    }
    // A record that is not found gives a row below 0, and the focus lands on row 0: kept column 3
    // with its record filtered out focuses cell (0, 3).
    const int row = keptRecord_ ? engine_->visibleRowOfRecord(*keptRecord_) : -1;
    // NoUpdate moves the focus without touching the selection.
    view_->selectionModel()->setCurrentIndex(model_->index(std::max(row, 0), column),
                                             QItemSelectionModel::NoUpdate);
}

void LogGrid::showCriteria() {
    const FilterCriteria& criteria = engine_->criteria();
    // Cleared first: markColumns only sets marks.
    filtered_.fill(false);
    markColumns(criteria.root, filtered_);
    // Repaints the header so its filter buttons show the new marks.
    view_->filterHeader()->viewport()->update();
    const RecentFilters& recent = engine_->recentFilters();
    // The panel gets the description, whether the criteria are empty, whether they are active, the
    // recent filters' descriptions, and the passing count beside the table's total record count.
    panel_->setState({engine_->filterDescription(), criteria.isEmpty(), criteria.active,
                      recent.descriptions(), engine_->passingRecordCount(), table_.RecordCount()});
}

void LogGrid::showGrouping() {
    const std::vector<int>& grouping = engine_->grouping();
    // The box is given the grouping first, so its entry buttons exist before the tab order below
    // uses them.
    groupBy_->setGrouping(grouping);
    QHeaderView* header = view_->horizontalHeader();
    // Taken from the column while it is still shown: a hidden section has no width to change.
    view_->removeGroupIndent();
    for (int column = 0; column < header->count(); ++column) {
        const bool grouped = std::find(grouping.begin(), grouping.end(), column) != grouping.end();
        // A hidden section keeps its place, so an ungrouped column returns where it was.
        header->setSectionHidden(column, grouped);
    }
    // One indent per grouping level.
    view_->addGroupIndent(static_cast<int>(grouping.size()));
    // Tab runs from the rows through the grouped columns to the filter panel.
    QWidget* previous = view_;
    for (const int column : grouping) {
        QWidget* entry = groupBy_->entryButton(column);
        setTabOrder(previous, entry);
        previous = entry;
    }
    setTabOrder(previous, panel_->closeButton());
}

void LogGrid::search(LogGridView::SearchStep step, const QString& typed, int row, int column) {
    std::optional<int> found;
    // Type, Next and Previous may find a row; Backspace and End only change the search text, which
    // is shown again after every step.
    switch (step) {
        case LogGridView::SearchStep::Type:
            found = engine_->searchType(typed, row, column);
            break;
        case LogGridView::SearchStep::Next:
            found = engine_->searchNext(row);
            break;
        case LogGridView::SearchStep::Previous:
            found = engine_->searchPrevious(row);
            break;
        case LogGridView::SearchStep::Backspace:
            engine_->searchBackspace();
            break;
        case LogGridView::SearchStep::End:
            engine_->endSearch();
            break;
    }
    view_->setSearchText(engine_->searchText());
    if (found) {
        // The found row is shown in the column the search started from.
        view_->showFoundRow(*found, column);
    }
}

void LogGrid::setGroupExpanded(int row, bool expand) {
    // The rows come or go below the group row: the focus and the selection stay where they
    // are.
    engine_->setExpanded(row, expand);
}

void LogGrid::copySelection() {
    // A new Ctrl+C replaces a copy still being built.
    delete copy_;
    copy_ = new ClipboardCopy(
        table_, engine_->copiedRows(view_->headerColumns(), view_->selectedRowRanges()), this);
    connect(copy_, &ClipboardCopy::copied, this, &LogGrid::copied);
    // deleteLater, because the copy is still emitting ended; clearing copy_ makes isCopying false
    // at once.
    connect(copy_, &ClipboardCopy::ended, this, [this] {
        copy_->deleteLater();
        copy_ = nullptr;
    });
    copy_->start();
}

LogGrid::Place LogGrid::place() const {
    Place place;
    // Only data rows are kept: group rows have no record.
    for (const RowRange& range : view_->selectedRowRanges()) {
        for (int row = range.first; row <= range.last; ++row) {
            if (engine_->isDataRow(row)) {
                place.selectedRecords.push_back(engine_->recordAt(row));
            }
        }
    }
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && engine_->isDataRow(current.row())) {
        place.focusedRecord = engine_->recordAt(current.row());
        place.focusedColumn = current.column();
    }
    const int top = view_->rowAt(0);
    if (top >= 0) {
        const int bottom = view_->rowAt(view_->viewport()->height() - 1);
        // rowAt gives -1 below the last row, so when the rows end above the viewport's bottom the
        // last visible row ends the scan: three rows in a taller view give lastOnScreen 2.
        const int lastOnScreen = bottom >= 0 ? bottom : engine_->visibleRowCount() - 1;
        // The first data row on screen is kept, since the top row may be a group row.
        for (int row = top; row <= lastOnScreen; ++row) {
            if (engine_->isDataRow(row)) {
                place.topRecord = engine_->recordAt(row);
                place.topRecordY = view_->rowViewportPosition(row);
                break;
            }
        }
    }
    return place;
}

void LogGrid::restorePlace(const Place& place) {
    // Focus first, with NoUpdate so it selects nothing; the selection below then replaces whatever
    // was selected.
    if (place.focusedRecord) {
        const int row = engine_->visibleRowOfRecord(*place.focusedRecord);
        if (row >= 0) {
            view_->selectionModel()->setCurrentIndex(model_->index(row, place.focusedColumn),
                                                     QItemSelectionModel::NoUpdate);
        }
    }
    std::vector<int> rows;
    rows.reserve(place.selectedRecords.size());
    for (const std::size_t record : place.selectedRecords) {
        const int row = engine_->visibleRowOfRecord(record);
        // Records no longer visible map to a row below 0 and are dropped.
        if (row >= 0) {
            rows.push_back(row);
        }
    }
    view_->selectionModel()->select(rowSelection(*model_, std::move(rows)),
                                    QItemSelectionModel::ClearAndSelect);
    // Last: a new focused row scrolls itself into view.
    if (place.topRecord) {
        const int row = engine_->visibleRowOfRecord(*place.topRecord);
        if (row >= 0) {
            view_->scrollRowTo(row, place.topRecordY);
        }
    }
}

void LogGrid::focusLastRow(int column) {
    const int last = engine_->visibleRowCount() - 1;
    // An empty grid has no last row to focus.
    if (last < 0) {
        return;
    }
    // ClearAndSelect with Rows selects the whole last row alone.
    view_->selectionModel()->setCurrentIndex(
        model_->index(last, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollToBottom();
}

QMenu* LogGrid::makeContextMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("gridMenu"));
    menu->setAccessibleName(tr("Grid commands"));
    const QModelIndex current = view_->currentIndex();
    const std::vector<int> columns = view_->headerColumns();
    // The focused column, else the first column the header shows, else -1, which leaves the column
    // actions out.
    const int column = current.isValid() ? current.column()
                       : columns.empty() ? -1
                                         : columns.front();
    if (column >= 0) {
        addColumnActions(*menu, column);
        menu->addSeparator();
    }
    // The rows of the focused row's transaction: a void row shows only "Void Item", while the
    // voided item stands on an earlier row of the same transaction.
    const Value transactionNo = current.isValid() && engine_->isDataRow(current.row())
                                    ? engine_->value(current.row(), kTransNo)
                                    : Value();
    // transactionNo is captured by value: the filter uses the transaction focused when the menu
    // opened. It replaces the kTransNo column's conditions with a single equality.
    QAction* transaction = menu->addAction(tr("Show &Transaction"), this, [this, transactionNo] {
        runHandler([&] {
            engine_->setColumnConditions(
                kTransNo, FilterGroup{GroupOperator::And,
                                      {FilterCondition::compare(kTransNo, FilterOperator::Equal,
                                                                transactionNo)}});
        });
    });
    // A null value, when no data row is focused, disables the item.
    transaction->setEnabled(!transactionNo.isNull());
    // Reload only emits reloadRequested.
    QAction* reload = menu->addAction(tr("Reload"), this, &LogGrid::reloadRequested);
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    reload->setShortcutVisibleInContextMenu(true);
    // The window's actions come last, behind a separator, only when some were set.
    if (!windowActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(windowActions_);
    }
    return menu;
}

QMenu* LogGrid::makeColumnMenu(int column) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->setAccessibleName(tr("%1 column commands").arg(columnCaption(column)));
    addColumnActions(*menu, column);
    return menu;
}

void LogGrid::addColumnActions(QMenu& menu, int column) {
    const std::vector<int>& grouping = engine_->grouping();
    // The grouping is read again when the action runs, and the column is appended as the innermost
    // level.
    QAction* group = menu.addAction(tr("&Group By This Column"), this, [this, column] {
        std::vector<int> columns = engine_->grouping();
        columns.push_back(column);
        runHandler([&] { engine_->setGrouping(columns); });
    });
    // A column already grouped cannot be grouped again.
    group->setEnabled(std::find(grouping.begin(), grouping.end(), column) == grouping.end());
    menu.addAction(tr("Best &Fit"), this, [this, column] { view_->bestFit(column); });
    menu.addAction(tr("Best Fit (&all columns)"), this, [this] {
        for (const int shown : view_->headerColumns()) {
            view_->bestFit(shown);
        }
    });
    // A menu hides before its action runs, so the list is the one popup on screen.
    menu.addAction(tr("F&ilter..."), this, [this, column] { openFilterList(column); });
}

void LogGrid::rememberFinishedFilter() {
    // Hands the engine's current filter root to rememberFilter once a column list's filter is
    // finished.
    runHandler([this] { engine_->rememberFilter(engine_->criteria().root); });
}

ColumnFilterPopup* LogGrid::openFilterList(int column) {
    // Each popup signal carries its column, which is passed straight to the engine.
    auto* popup = new ColumnFilterPopup(column, engine_->columnFilterList(column), this);
    connect(popup, &ColumnFilterPopup::allChosen, this,
            [this](int chosen) { runHandler([&] { engine_->checkColumnAll(chosen); }); });
    connect(popup, &ColumnFilterPopup::nonBlanksChecked, this, [this](int chosen, bool checked) {
        runHandler([&] {
            if (checked) {
                engine_->checkColumnNonBlanks(chosen);
            } else {
                // Unchecking the non-blanks entry checks an empty set of values for the column.
                engine_->checkColumnValues(chosen, {});
            }
        });
    });
    connect(popup, &ColumnFilterPopup::filterFinished, this, &LogGrid::rememberFinishedFilter);
    connect(popup, &ColumnFilterPopup::valuesChecked, this,
            [this](int chosen, const std::vector<Value>& values) {
                runHandler([&] { engine_->checkColumnValues(chosen, values); });
            });
    connect(popup, &ColumnFilterPopup::periodsChecked, this,
            [this](int chosen, const std::vector<DatePeriod>& periods) {
                runHandler([&] { engine_->checkColumnDatePeriods(chosen, periods); });
            });
    // After the list has gone: the dialog is modal.
    connect(popup, &ColumnFilterPopup::customChosen, this, [this](int chosen) {
        // A zero timer runs the dialog from the event loop, once the popup's signal handling has
        // returned.
        QTimer::singleShot(0, this, [this, chosen] { runCustomFilter(chosen); });
    });
    const QHeaderView* header = view_->horizontalHeader();
    // The popup's top-left corner sits at the column section's left edge, just below the header.
    const QPoint below =
        header->mapToGlobal(QPoint(header->sectionViewportPosition(column), header->height()));
    // At least as wide as the column, never narrower than the popup's own width.
    popup->resize(std::max(popup->width(), header->sectionSize(column)), popup->height());
    popup->move(below);
    popup->show();
    popup->list()->setFocus();
    return popup;
}

CustomFilterDialog* LogGrid::makeCustomFilter(int column) {
    QStringList values;
    // Only plain value entries of the column's list are offered to the dialog.
    for (const FilterListEntry& entry : engine_->columnFilterList(column)) {
        if (entry.kind == FilterListEntry::Kind::Value) {
            values.append(entry.text);
        }
    }
    auto* dialog = new CustomFilterDialog(column, values, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, column] {
        // The dialog's conditions replace the column's conditions only when it is accepted.
        runHandler([&] { engine_->setColumnConditions(column, dialog->conditions()); });
    });
    return dialog;
}

FilterBuilderDialog* LogGrid::makeFilterBuilder() {
    auto* dialog = new FilterBuilderDialog(engine_->criteria().root, this, engine_->columnCount());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &FilterBuilderDialog::applied, this,
            [this](const FilterGroup& root) { runHandler([&] { engine_->setFilter(root); }); });
    // An opened file is only remembered, not applied.
    connect(dialog, &FilterBuilderDialog::fileOpened, this, [this](const FilterGroup& root) {
        runHandler([&] { engine_->rememberFilter(root); });
    });
    return dialog;
}

void LogGrid::runCustomFilter(int column) {
    // open() shows the dialog window-modal and returns at once; the dialog deletes itself when it
    // closes.
    makeCustomFilter(column)->open();
}

void LogGrid::runFilterBuilder() {
    makeFilterBuilder()->open();
}

}  // namespace clavix
