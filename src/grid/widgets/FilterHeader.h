#pragma once

#include <QHeaderView>
#include <QPoint>
#include <functional>

namespace clavix {

// The grid's header row: captions that the user moves and sizes (a double click on an edge
// fits the column to the rows on screen), no sorting, and a filter button at the right of
// every header, drawn as active on a column with a condition. A header dragged up out of the
// row starts a drag of its column, which the group-by box takes.
class FilterHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr char kColumnMimeType[] = "application/x-clavix-grid-column";

    explicit FilterHeader(QWidget* parent = nullptr);

    // Whether a column has a condition; asked when a header is painted.
    void setFilteredTest(std::function<bool(int column)> isFiltered);
    bool isFiltered(int column) const { return isFiltered_ && isFiltered_(column); }
    // Where a column's filter button stands, in the header's coordinates.
    QRect filterButtonRect(int logicalIndex) const;
    // What a click on the column's filter button does (a screen reader's press action).
    void pressFilterButton(int column);

signals:
    void filterButtonClicked(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // The caption's room and the filter button's, so that a fitted column shows both.
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect buttonRectIn(const QRect& section) const;
    void startColumnDrag(int column);

    std::function<bool(int)> isFiltered_;
    int pressedColumn_ = -1;
    QPoint pressPosition_;
};

}  // namespace clavix
