#pragma once

#include <QFrame>
#include <vector>

class QLabel;
class QMenu;
class QHBoxLayout;
class QPushButton;

namespace clavix {

// The group-by box above the filter panel: "Drag a column header here to group by that
// column" while nothing is grouped, otherwise a button per grouped column in nesting order,
// outermost at the left. A header dropped in groups by its column at the drop's place; an
// entry dragged within the box changes the nesting; dragged out, "Remove From Grouping" in its
// context menu (Shift+F10 or the Menu key on a focused entry) or Del ungroups it. The box's
// context menu expands, collapses or clears the grouping.
//
// The box only asks: the grid changes the grouping and then shows it with setGrouping.
class GroupByBox : public QFrame {
    Q_OBJECT

public:
    explicit GroupByBox(QWidget* parent = nullptr);

    void setGrouping(const std::vector<int>& columns);
    const std::vector<int>& grouping() const { return grouping_; }
    QPushButton* entryButton(int column) const;

    // A column dropped at a place in the box (what a drop of a header or an entry runs).
    void dropColumn(int column, QPoint position);
    void ungroup(int column);
    // The context menu of an entry (column) or of the box (-1), unshown; it deletes itself
    // when it closes.
    QMenu* makeMenu(int column);

signals:
    void groupingRequested(const std::vector<int>& columns);
    void expandAllRequested(bool expand);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int placeAt(QPoint position) const;

    void dragEntry(QPushButton* button);

    std::vector<int> grouping_;
    std::vector<QPushButton*> buttons_;
    QLabel* hint_;
    QHBoxLayout* layout_;
    QPoint pressPosition_;
};

}  // namespace clavix
