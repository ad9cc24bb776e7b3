#pragma once

#include <QTableView>
#include <optional>
#include <vector>

namespace clavix {

class LogGridEngine;

// The grid's table view (viewBTNLog): read-only, rows of one fixed height so that a million
// of them scroll as smoothly as ten, columns that the user moves and sizes, no sorting. While
// it has no row its data area shows "<No data to display>". A group row is drawn across the
// whole row, indented by its level, with a triangle that opens or closes it.
//
// Typing searches the focused column incrementally (Backspace shortens the search text,
// Ctrl+Down / Ctrl+Up find the next / previous match, Esc, a click or another column end it);
// the focused cell marks the matched start of its text. Ctrl+C and Ctrl+Insert copy the
// selected rows with the header row's columns in their current order. Tab leaves the grid.
class LogGridView : public QTableView {
    Q_OBJECT

public:
    explicit LogGridView(QWidget* parent = nullptr);

    // The incremental search text typed so far; empty while no search is going on.
    QString searchText() const;
    // The header row's columns (gridColumns indexes) in their current order, hidden ones left
    // out.
    std::vector<int> headerColumns() const;
    // Copies the selected rows to the clipboard.
    void copySelection() const;
    // Runs the typed text as incremental search in the focused column.
    void keyboardSearch(const QString& search) override;

signals:
    // A click on a group row's triangle, a double click on the row, or Right / Left / + / -
    // on it.
    void groupExpandRequested(int row, bool expand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    LogGridEngine* engine() const;
    bool searchKeyPressed(const QKeyEvent& event);
    void endSearch();
    void focusFoundRow(std::optional<int> row, int column);
    bool isGroupRow(int row) const;
    bool isExpanded(int row) const;
    int groupIndent(int row) const;
    void paintGroupRow(QPainter& painter, int row) const;
};

}  // namespace clavix
