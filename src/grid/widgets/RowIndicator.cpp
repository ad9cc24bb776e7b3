/*
 * Paints the table's vertical header as a fixed 14-pixel strip of plain cells with right and
 * bottom edges. The section whose logical index equals the parent view's current row also gets a
 * small right-pointing triangle. Sections cannot be clicked or resized, so the strip only marks
 * rows.
 */
#include "RowIndicator.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace clavix {

namespace {

constexpr int kWidth = 14;

}  // namespace

RowIndicator::RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setObjectName(QStringLiteral("rowIndicator"));
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(kWidth);
}

// The width hint matches the fixed width, so a layout asks for no more than 14 pixels.
QSize RowIndicator::sizeHint() const {
    return {kWidth, QHeaderView::sizeHint().height()};
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The parent widget is the table view; with no such view, or when another row is current, the
    // cell stays empty.
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (view == nullptr || view->currentIndex().row() != logicalIndex) {
        return;
    }
    // A 6-by-8 box, 4 pixels in from the left and centred on the row.
    const QRectF box(rect.left() + 4, rect.center().y() - 4, 6, 8);
    QPainterPath triangle;
    triangle.moveTo(box.topLeft());
    triangle.lineTo(box.right(), box.center().y());
    triangle.lineTo(box.bottomLeft());
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(triangle, palette().color(QPalette::ButtonText));
    painter->restore();
}

}  // namespace clavix
