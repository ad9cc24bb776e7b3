/*
 * Builds the grid's read-only table view. The constructor installs the filter header and the row
 * indicator, plus a delegate whose two callbacks read this view's search text and first-column
 * indent back at paint time. Key, mouse and focus handling turn input into signals, and the grid
 * answers through setSearchText and showFoundRow, so searchText_ is the state that typing,
 * painting and ending a search share. Group rows are painted over the table's own drawing once
 * QTableView::paintEvent is done. The group indent is a remembered width added to the first shown
 * column, which removeGroupIndent takes off before addGroupIndent puts it on again.
 */
#include "LogGridView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "FilterHeader.h"
#include "GridColumns.h"
#include "GridTableAccessible.h"
#include "LogGridModel.h"
#include "RowIndicator.h"
#include "SearchTextDelegate.h"

namespace clavix {

namespace {

// Added to the font height to give the one row height: a 16-pixel font gives 20-pixel rows.
constexpr int kRowPadding = 4;
constexpr int kNoDataTop = 8;
// Pixels per group level, used both for the data-row indent and to place a group row's triangle; a
// data row at level 2 moves in 32 pixels.
constexpr int kIndentPerLevel = 16;
// Width of the clickable triangle area at the start of a group row; the group text starts 2 pixels
// after it.
constexpr int kTriangleBox = 16;

// Ctrl held alone; keypad arrows count as arrows.
bool onlyControl(const QKeyEvent& event) {
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Ctrl+Shift+C is no copy, because onlyControl needs Ctrl with nothing else held.
bool isCopyKey(const QKeyEvent& event) {
    return event.matches(QKeySequence::Copy) ||
           (onlyControl(event) && (event.key() == Qt::Key_C || event.key() == Qt::Key_Insert));
}

bool isContextMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Empty text, or text holding any control character, starts no search, so such keys never reach
// searchRequested through keyboardSearch.
bool isPrintable(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

// The delegate callbacks capture this, and the delegate is parented to the view, so it lives no
// longer than the view it asks.
LogGridView::LogGridView(QWidget* parent) : QTableView(parent), header_(new FilterHeader(this)) {
    setHorizontalHeader(header_);
    setVerticalHeader(new RowIndicator(this));
    setObjectName(QStringLiteral("viewBTNLog"));
    setAccessibleName(tr("Button presses"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab moves on to the main window's other controls, not from cell to cell.
    setTabKeyNavigation(false);
    // Only the current cell gets the search text; every other cell gets an empty string, and the
    // delegate paints it the plain way.
    setItemDelegate(new SearchTextDelegate(
        [this](const QModelIndex& index) {
            return index == currentIndex() ? searchText() : QString();
        },
        [this](const QModelIndex& index) { return dataIndent(index); }, this));

    // Every row gets this one height, and RowIndicator keeps it fixed.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    // After a drag the first shown column may be a different one, so the indent comes off the old
    // column and goes onto the new first column with the same group count.
    connect(header_, &QHeaderView::sectionMoved, this, [this] {
        removeGroupIndent();
        addGroupIndent(groupedColumns_);
    });
    // A set's columns come in at the end of the header row: they say whose rows these are,
    // so they go first, Location before Session No.
    connect(header_, &QHeaderView::sectionCountChanged, this, [this](int before, int now) {
        // Example: the header grows from 10 to 12 sections and both columns fall in 10..11.
        // Session No. moves to visual 0 first, then Location moves there too and pushes Session
        // No. to 1, which leaves Location first.
        for (const int column : {int{kSessionNo}, int{kLocation}}) {
            if (column >= before && column < now) {
                header_->moveSection(header_->visualIndex(column), 0);
            }
        }
    });
}

// The header gets a fresh, empty selection model only while it has a model, and the old one is
// deleted only after the header holds the new one.
void LogGridView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    // A header section asks whether its column is selected at every repaint, which costs a
    // look at every row once all of them are (Ctrl+A): seconds on ten million rows. Whole rows
    // are selected here, so a selected column says nothing the rows do not show already.
    if (header_->model() != nullptr) {
        QItemSelectionModel* const previous =
            std::exchange(headerSelection_, new QItemSelectionModel(header_->model(), header_));
        header_->setSelectionModel(headerSelection_);
        delete previous;
    }
}

// Only a real change repaints, and only the current cell, because the delegate marks text nowhere
// else.
void LogGridView::setSearchText(const QString& text) {
    if (searchText_ != text) {
        searchText_ = text;
        update(currentIndex());
    }
}

void LogGridView::scrollRowTo(int row, int y) {
    // After a reset the scroll range follows only at the next layout pass.
    updateGeometries();
    // Example: with 20-pixel rows, row 100 starts at 2000; y = 40 sets the bar to 1960, which puts
    // the row 40 pixels below the top.
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(row) - y);
}

// The width is the larger of the header's own hint and the cells' hint, plus the indent when this
// column carries it, so a best fit keeps the grouped text uncut.
void LogGridView::bestFit(int column) {
    if (column < 0 || column >= header_->count() || header_->isSectionHidden(column)) {
        return;
    }
    const int indent = column == indentedColumn_ ? indentAdded_ : 0;
    header_->resizeSection(
        column, std::max(header_->sectionSizeHint(column), sizeHintForColumn(column) + indent));
}

// Hidden sections are stepped over: with visual 3 hidden, moving visual 2 right lands at 4. If no
// shown place exists in that direction nothing moves; after a move the current cell is scrolled
// back into view.
void LogGridView::moveColumn(int column, int step) {
    if (column < 0 || column >= header_->count()) {
        return;
    }
    const int from = header_->visualIndex(column);
    int to = from + step;
    while (to >= 0 && to < header_->count() &&
           header_->isSectionHidden(header_->logicalIndex(to))) {
        to += step;
    }
    if (to >= 0 && to < header_->count()) {
        header_->moveSection(from, to);
        if (currentIndex().isValid()) {
            scrollTo(currentIndex());
        }
    }
}

// The indent comes off without going below the header's minimum width, and a hidden column's width
// is left as it is. In both cases the remembered indent is cleared.
void LogGridView::removeGroupIndent() {
    if (indentedColumn_ >= 0 && indentAdded_ > 0 && !header_->isSectionHidden(indentedColumn_)) {
        header_->resizeSection(indentedColumn_,
                               std::max(header_->minimumSectionSize(),
                                        header_->sectionSize(indentedColumn_) - indentAdded_));
    }
    indentedColumn_ = -1;
    indentAdded_ = 0;
}

// The group count is kept even when nothing gets indented, so a later column move can apply it
// again. Example: 2 grouped columns add 32 pixels to the first shown column.
void LogGridView::addGroupIndent(int groupedColumns) {
    groupedColumns_ = groupedColumns;
    const std::vector<int> columns = headerColumns();
    if (columns.empty() || groupedColumns <= 0) {
        return;
    }
    indentedColumn_ = columns.front();
    indentAdded_ = groupedColumns * kIndentPerLevel;
    header_->resizeSection(indentedColumn_, header_->sectionSize(indentedColumn_) + indentAdded_);
}

// Visual positions are walked in order and mapped to logical indexes, so the list comes out in
// screen order.
std::vector<int> LogGridView::headerColumns() const {
    const QHeaderView* header = horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            columns.push_back(logical);
        }
    }
    return columns;
}

// Each selection range gives one run from its top row to its bottom row, whatever columns it
// spans.
std::vector<RowRange> LogGridView::selectedRowRanges() const {
    std::vector<RowRange> rows;
    if (selectionModel() != nullptr) {
        for (const QItemSelectionRange& range : selectionModel()->selection()) {
            rows.push_back({range.top(), range.bottom()});
        }
    }
    return rows;
}

// With no current cell the search runs in the first shown column and is sent with row -1.
void LogGridView::keyboardSearch(const QString& search) {
    if (model() == nullptr || !isPrintable(search)) {
        return;
    }
    int column = currentIndex().column();
    if (column < 0) {
        const std::vector<int> columns = headerColumns();
        if (columns.empty()) {
            return;
        }
        column = columns.front();
    }
    emit searchRequested(SearchStep::Type, search, currentIndex().row(), column);
}

// End is sent only while search text exists, so clicks and column changes outside a search emit
// nothing.
void LogGridView::endSearch() {
    if (!searchText_.isEmpty()) {
        emit searchRequested(SearchStep::End, {}, currentIndex().row(), currentIndex().column());
    }
}

// setCurrentIndex passes no event to selectionCommand, so the found row becomes the single
// selected row. The repaint then lets the delegate mark the matched text.
void LogGridView::showFoundRow(int row, int column) {
    const QModelIndex index = model()->index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
    update(index);
}

QItemSelectionModel::SelectionFlags LogGridView::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // A row the program moves to (a search landing, a group opened) becomes the one selected
    // row, whatever keys are held: Ctrl+Down must not toggle it into the selection.
    if (event == nullptr && selectionMode() == QAbstractItemView::ExtendedSelection) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

void LogGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A rebuild of the rows leaves no current index for a moment; that is no move.
    if (current.isValid() && previous.isValid() && current.column() != previous.column()) {
        endSearch();
    }
    // QTableView would name the cell by the model's column order, which the accessible table
    // does not follow (see GridTableAccessible); it adds nothing else, so it is passed over.
    notifyAccessibility(QAccessible::Focus, current);
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::currentChanged(current, previous);
    // The row indicator draws its triangle at the current row, so its viewport is repainted on
    // every move.
    verticalHeader()->viewport()->update();
}

void LogGridView::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    // QTableView lists every selected index to name the first one to a screen reader: ten
    // million of them after Ctrl+A. The first range says as much; QTableView adds nothing else.
    if (!selected.isEmpty()) {
        notifyAccessibility(QAccessible::SelectionAdd, firstShownCell(selected.first()));
    }
    if (!deselected.isEmpty()) {
        notifyAccessibility(QAccessible::SelectionRemove, firstShownCell(deselected.first()));
    }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Nothing happens unless an assistive tool is active. The cell's interface comes from
// accessibleCellOf, and a null one sends no event.
void LogGridView::notifyAccessibility(QAccessible::Event type, const QModelIndex& index) {
    if (!QAccessible::isActive() || !index.isValid()) {
        return;
    }
    if (QAccessibleInterface* cell = accessibleCellOf(*this, index)) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

// Shown columns are tried in screen order, and the first one inside the range is used at the
// range's top row. If none of them is inside, the result is an invalid index, which
// notifyAccessibility ignores.
QModelIndex LogGridView::firstShownCell(const QItemSelectionRange& range) const {
    for (const int column : headerColumns()) {
        if (column >= range.left() && column <= range.right()) {
            return range.model()->index(range.top(), column);
        }
    }
    return {};
}

// A null model, or row -1 when there is no current cell, is not a group row; the flags are read
// from column 0 of the row.
bool LogGridView::isGroupRow(int row) const {
    return model() != nullptr && row >= 0 &&
           model()->index(row, 0).data(LogGridModel::IsGroupRowRole).toBool();
}

// Callers test isGroupRow first, so a model exists here.
bool LogGridView::isExpanded(int row) const {
    return model()->index(row, 0).data(LogGridModel::GroupExpandedRole).toBool();
}

// The indent follows the first shown column, not logical column 0, so it moves with the columns;
// level 1 gives 16 pixels.
int LogGridView::dataIndent(const QModelIndex& index) const {
    // Only the leftmost column of a data row under groups moves in.
    const std::vector<int> columns = headerColumns();
    if (columns.empty() || index.column() != columns.front()) {
        return 0;
    }
    return index.data(LogGridModel::GroupLevelRole).toInt() * kIndentPerLevel;
}

// The same level times 16 positions a group row's triangle, its text and the triangle's click
// area.
int LogGridView::groupIndent(int row) const {
    return model()->index(row, 0).data(LogGridModel::GroupLevelRole).toInt() * kIndentPerLevel;
}

// The base table is drawn first and the group rows over it on the same viewport, so a group row's
// fill hides the cells beneath it.
void LogGridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    if (model() == nullptr || model()->rowCount() == 0) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area = viewport()->rect().adjusted(0, kNoDataTop, 0, 0);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, tr("<No data to display>"));
        return;
    }
    // Only the rows on screen: a collapsed million-row grouping costs what ten rows cost.
    const int first = rowAt(0);
    // rowAt gives -1 below the last row when the rows do not fill the view; painting then runs to
    // the model's last row.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) {
        last = model()->rowCount() - 1;
    }
    for (int row = std::max(first, 0); row <= last; ++row) {
        if (isGroupRow(row)) {
            paintGroupRow(painter, row);
        }
    }
}

void LogGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Group rows are drawn across the view, not in columns: moved sideways with the columns
    // they would show twice.
    if (dx != 0) {
        viewport()->update();
    }
}

// Selected group rows fill with the highlight colour, others with the button colour, and each gets
// a separator line at the bottom.
void LogGridView::paintGroupRow(QPainter& painter, int row) const {
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const bool selected = selectionModel() != nullptr && selectionModel()->isRowSelected(row, {});
    painter.fillRect(rect, selected ? palette().highlight() : palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    const QColor ink = palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    const int indent = groupIndent(row);
    // An 8-pixel square 4 pixels past the indent, centred vertically: for a 20-pixel row at top
    // 100 it spans y 106 to 114.
    const QRectF box(indent + 4, rect.top() + (rect.height() - 8) / 2.0, 8, 8);
    QPainterPath triangle;
    // Expanded points down, collapsed points right.
    if (isExpanded(row)) {
        triangle.moveTo(box.left(), box.top() + 2);
        triangle.lineTo(box.right(), box.top() + 2);
        triangle.lineTo(box.center().x(), box.bottom());
    } else {
        triangle.moveTo(box.left() + 2, box.top());
        triangle.lineTo(box.right(), box.center().y());
        triangle.lineTo(box.left() + 2, box.bottom());
    }
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, ink);
    painter.restore();

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ink);
    // The text starts 2 pixels past the triangle area, stops 4 pixels from the right edge and is
    // elided if longer.
    const QRect textRect = rect.adjusted(indent + kTriangleBox + 2, 0, -4, 0);
    const QString text = model()->index(row, 0).data(LogGridModel::GroupTextRole).toString();
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width()));
    // The painter goes back to the view's normal font after the bold group text.
    painter.setFont(font());
}

// Any press ends a running search first. A left click inside a group row's triangle area toggles
// the group and stops there, so the current cell and the selection stay as they are.
void LogGridView::mousePressEvent(QMouseEvent* event) {
    endSearch();
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && isGroupRow(row)) {
        const int indent = groupIndent(row);
        const int x = event->position().toPoint().x();
        if (x >= indent && x < indent + kTriangleBox) {
            // The selection stays as it is: opening a group inserts rows below it.
            emit groupExpandRequested(row, !isExpanded(row));
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

// A double click anywhere on a group row toggles it, and the base handling is skipped.
void LogGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && isGroupRow(row)) {
        emit groupExpandRequested(row, !isExpanded(row));
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// Group-row keys are checked first, so Right and Left open and close a group instead of moving the
// cell. Then come copy, the context menu, column moves, the filter list, Delete and Insert, and
// the search keys, and only the rest reaches the base class.
void LogGridView::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().row();
    if (isGroupRow(row) && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Right:
            case Qt::Key_Plus:
                emit groupExpandRequested(row, true);
                return;
            case Qt::Key_Left:
            case Qt::Key_Minus:
                emit groupExpandRequested(row, false);
                return;
            default:
                break;
        }
    }
    // Checked before the Insert key is swallowed below, so Ctrl+Insert copies while Insert alone
    // does nothing.
    if (isCopyKey(*event)) {
        emit copyRequested();
        event->accept();
        return;
    }
    if (isContextMenuKey(*event)) {
        const QModelIndex current = currentIndex();
        // The menu position is the centre of the current cell in viewport coordinates, or the
        // top-left corner when no cell is current.
        emit customContextMenuRequested(current.isValid() ? visualRect(current).center()
                                                          : QPoint(0, 0));
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers moveModifiers = Qt::ControlModifier | Qt::ShiftModifier;
    // Exactly Ctrl+Shift must be held; the key is accepted even with no current cell, so the base
    // class never sees it.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) &&
        (event->modifiers() & ~Qt::KeypadModifier) == moveModifiers) {
        if (currentIndex().isValid()) {
            moveColumn(currentIndex().column(), event->key() == Qt::Key_Left ? -1 : 1);
        }
        event->accept();
        return;
    }
    // With no current cell the first shown column's list opens; with no shown column the key is
    // still swallowed.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        const std::vector<int> columns = headerColumns();
        if (currentIndex().isValid()) {
            emit filterListRequested(currentIndex().column());
        } else if (!columns.empty()) {
            emit filterListRequested(columns.front());
        }
        event->accept();
        return;
    }
    // Nothing can be deleted or inserted.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Insert) {
        event->accept();
        return;
    }
    if (searchKeyPressed(*event)) {
        event->accept();
        return;
    }
    // Printable text comes back through keyboardSearch.
    QTableView::keyPressEvent(event);
}

// Returns true when the key was a search step; while no search is going on, every key passes
// through. Ctrl+Down and Ctrl+Up step only when a cell is current.
bool LogGridView::searchKeyPressed(const QKeyEvent& event) {
    if (searchText_.isEmpty()) {
        return false;
    }
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event.key() == Qt::Key_Escape) {
        endSearch();
        return true;
    }
    const QModelIndex current = currentIndex();
    if (plain && event.key() == Qt::Key_Backspace) {
        emit searchRequested(SearchStep::Backspace, {}, current.row(), current.column());
        return true;
    }
    if (current.isValid() && onlyControl(event) && event.key() == Qt::Key_Down) {
        emit searchRequested(SearchStep::Next, {}, current.row(), current.column());
        return true;
    }
    if (current.isValid() && onlyControl(event) && event.key() == Qt::Key_Up) {
        emit searchRequested(SearchStep::Previous, {}, current.row(), current.column());
        return true;
    }
    return false;
}

}  // namespace clavix
