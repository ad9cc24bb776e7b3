/*
 * Draws and drives the log grid's table view, a read-only QTableView whose model marks some rows
 * as group rows through custom data roles. Painting first lets QTableView draw the cells. It then
 * paints a full-width band with an indented triangle and the group's bold text over each visible
 * group row, or a centred placeholder when there are no rows. A mouse press on the triangle, a
 * double click on a group row, or Right, Left, + or - on the current group row becomes a
 * groupExpandRequested signal instead of reaching QTableView. Whoever receives that signal does
 * the expanding or collapsing.
 */
#include "LogGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "LogGridModel.h"

namespace clavix {

namespace {

// Extra pixels added to the font height to give the fixed row height.
constexpr int kRowPadding = 4;
// Pixels from the viewport's top down to the placeholder text.
constexpr int kNoDataTop = 8;
// Pixels of indent per group level; a level-2 row starts its triangle strip 32 pixels in.
constexpr int kIndentPerLevel = 16;
// Width of the clickable strip that starts at the indent and holds the triangle; the group text
// begins 2 pixels past it.
constexpr int kTriangleBox = 16;

}  // namespace

LogGridView::LogGridView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("viewBTNLog"));
    setAccessibleName(QStringLiteral("Button presses"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Set once from the font at construction: with a 13-pixel font every row is 17 pixels, and
    // Fixed mode keeps every row at that size.
    rows->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    rows->hide();

    QHeaderView* columns = horizontalHeader();
    // Dragging a column only changes its visual position; the header maps it back, so model column
    // indexes stay the same.
    columns->setSectionsMovable(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Checks for a missing model and for the -1 that rowAt returns below the last row, so callers can
// pass rowAt's result straight in.
bool LogGridView::isGroupRow(int row) const {
    return model() != nullptr && row >= 0 &&
           model()->index(row, 0).data(LogGridModel::IsGroupRowRole).toBool();
}

bool LogGridView::isExpanded(int row) const {
    return model()->index(row, 0).data(LogGridModel::GroupExpandedRole).toBool();
}

// The row's level from GroupLevelRole times kIndentPerLevel; level 1 gives 16 pixels.
int LogGridView::groupIndent(int row) const {
    return model()->index(row, 0).data(LogGridModel::GroupLevelRole).toInt() * kIndentPerLevel;
}

void LogGridView::paintEvent(QPaintEvent* event) {
    // The base view draws the cells first, so the group bands and the placeholder painted
    // afterwards lie on top of them.
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    if (model() == nullptr || model()->rowCount() == 0) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area = viewport()->rect().adjusted(0, kNoDataTop, 0, 0);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("<No data to display>"));
        return;
    }
    // Only the rows on screen: a collapsed million-row grouping costs what ten rows cost.
    const int first = rowAt(0);
    // rowAt gives -1 when the viewport's bottom lies below the last row, so the model's last row
    // ends the range instead; first is clamped to 0 in the loop for the same reason.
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

void LogGridView::paintGroupRow(QPainter& painter, int row) const {
    // The band spans the whole viewport width, across every column's cell, so the group row reads
    // as one row.
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const bool selected = selectionModel() != nullptr && selectionModel()->isRowSelected(row, {});
    painter.fillRect(rect, selected ? palette().highlight() : palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    const QColor ink = palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    const int indent = groupIndent(row);
    // An 8x8 box, vertically centred and 4 pixels past the indent: for a level-0 row at top 34
    // with height 17, it spans x 4 to 12 and y 38.5 to 46.5.
    const QRectF box(indent + 4, rect.top() + (rect.height() - 8) / 2.0, 8, 8);
    QPainterPath triangle;
    // Expanded points down and collapsed points right, each inset 2 pixels on one side of the box.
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
    // save/restore limits antialiasing to the triangle, so the text and later rows paint with the
    // painter's earlier hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, ink);
    painter.restore();

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ink);
    // The text starts 2 pixels past the triangle strip and stops 4 pixels short of the right edge.
    // It is elided to that width because the band ignores column boundaries.
    const QRect textRect = rect.adjusted(indent + kTriangleBox + 2, 0, -4, 0);
    const QString text = model()->index(row, 0).data(LogGridModel::GroupTextRole).toString();
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width()));
    // Puts the view's normal font back on the painter that the following rows share.
    painter.setFont(font());
}

void LogGridView::mousePressEvent(QMouseEvent* event) {
    // A left press inside the strip from indent up to indent+16 (x 16 to 31 at level 1) moves the
    // current index to that row, keeping the current column, and requests the toggle. The base
    // handler never sees that press.
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && isGroupRow(row)) {
        const int indent = groupIndent(row);
        const int x = event->position().toPoint().x();
        if (x >= indent && x < indent + kTriangleBox) {
            setCurrentIndex(
                model()->index(row, currentIndex().isValid() ? currentIndex().column() : 0));
            emit groupExpandRequested(row, !isExpanded(row));
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

// A double click anywhere on a group row toggles it, not just on the triangle.
void LogGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::LeftButton && isGroupRow(row)) {
        emit groupExpandRequested(row, !isExpanded(row));
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void LogGridView::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().row();
    // Only unmodified keys are taken, so Shift or Ctrl with these keys still reaches the base
    // view.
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
    QTableView::keyPressEvent(event);
}

}  // namespace clavix
