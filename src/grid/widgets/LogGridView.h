#pragma once

#include <QAccessible>
#include <QTableView>
#include <vector>

#include "ClipboardText.h"

namespace clavix {

class FilterHeader;

// The grid's table view (viewBTNLog): read-only, rows of one fixed height so that a million
// of them scroll as smoothly as ten, columns that the user moves and sizes, no sorting. While
// it has no row its data area shows "<No data to display>". A group row is drawn across the
// whole row, indented by its level, with a triangle that opens or closes it.
//
// Typing searches the focused column incrementally (Backspace shortens the search text,
// Ctrl+Down / Ctrl+Up find the next / previous match, Esc, a click or another column end it);
// the focused cell marks the matched start of its text. Ctrl+C and Ctrl+Insert ask for a copy
// of the selected rows. Tab leaves the grid; Alt+Down opens the focused column's filter list;
// Shift+F10 and the Menu key ask for the context menu at the focused cell; Ctrl+Shift+Left /
// Right move the focused column along the header row.
// The indicator column at the left marks the focused row; data rows under groups stand
// indented by their level, and the first column is widened by that indent so that grouping
// cuts no text. Rows scroll by the pixel, so a place in them can be kept exactly.
//
// The view talks to its model only: what needs the engine (search, copy, opening a group) it
// asks for by a signal, and the grid answers through setSearchText and showFoundRow.
class LogGridView : public QTableView {
    Q_OBJECT

public:
    enum class SearchStep { Type, Next, Previous, Backspace, End };

    explicit LogGridView(QWidget* parent = nullptr);

    FilterHeader* filterHeader() const { return header_; }

    // The incremental search text typed so far; empty while no search is going on.
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    // Focuses and selects a row a search found, in the given column, and scrolls to it.
    void showFoundRow(int row, int column);
    // Scrolls so that the row stands y pixels below the top of the view (negative: partly
    // above it), at once, also right after the rows were reset.
    void scrollRowTo(int row, int y);
    // Sizes the column to its caption and the cells on screen, as a double click on its edge.
    void bestFit(int column);
    // Moves the column one place left (-1) or right (+1) among the header row's columns.
    void moveColumn(int column, int step);
    // The group indent: taken from the first column before the header row changes, and given
    // to the first column for the number of grouped columns after.
    void removeGroupIndent();
    void addGroupIndent(int groupedColumns);
    // The header row's columns (gridColumns indexes) in their current order, hidden ones left
    // out.
    std::vector<int> headerColumns() const;
    // The selected rows as runs, from the selection's ranges: never one index per row.
    std::vector<RowRange> selectedRowRanges() const;
    // Runs the typed text as incremental search in the focused column.
    void keyboardSearch(const QString& search) override;
    // The view's selection model; the header row keeps one of its own, always empty (see the
    // .cpp).
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

signals:
    // A click on a group row's triangle, a double click on the row, or Right / Left / + / -
    // on it.
    void groupExpandRequested(int row, bool expand);
    // row: the focused row (-1 for none); column: the column searched.
    void searchRequested(LogGridView::SearchStep step, const QString& typed, int row, int column);
    void copyRequested();
    void filterListRequested(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    bool searchKeyPressed(const QKeyEvent& event);
    void notifyAccessibility(QAccessible::Event type, const QModelIndex& index);
    // The first cell of the range in a shown column, for a selection notice.
    QModelIndex firstShownCell(const QItemSelectionRange& range) const;
    void endSearch();
    bool isGroupRow(int row) const;
    int dataIndent(const QModelIndex& index) const;
    bool isExpanded(int row) const;
    int groupIndent(int row) const;
    void paintGroupRow(QPainter& painter, int row) const;

    FilterHeader* header_;
    QItemSelectionModel* headerSelection_ = nullptr;
    QString searchText_;
    int groupedColumns_ = 0;
    int indentedColumn_ = -1;
    int indentAdded_ = 0;
};

}  // namespace clavix
