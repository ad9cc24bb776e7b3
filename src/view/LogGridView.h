#pragma once

#include <QTableView>

namespace clavix {

// The grid's table view (viewBTNLog): read-only, rows of one fixed height so that a million
// of them scroll as smoothly as ten, columns that the user moves and sizes, no sorting. While
// it has no row its data area shows "<No data to display>". A group row is drawn across the
// whole row, indented by its level, with a triangle that opens or closes it.
class LogGridView : public QTableView {
    Q_OBJECT

public:
    explicit LogGridView(QWidget* parent = nullptr);

signals:
    // A click on a group row's triangle, a double click on the row, or Right / Left / + / -
    // on it.
    void groupExpandRequested(int row, bool expand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isGroupRow(int row) const;
    bool isExpanded(int row) const;
    int groupIndent(int row) const;
    void paintGroupRow(QPainter& painter, int row) const;
};

}  // namespace clavix
