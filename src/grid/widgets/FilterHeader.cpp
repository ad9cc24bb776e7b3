/*
 * Draws each header section with a filter arrow at its right edge, turns clicks on that arrow into
 * filterButtonClicked, and turns a header pulled vertically out of the row into a drag that
 * carries the column's logical index. buttonRectIn alone sets the button's geometry, so painting,
 * hit testing and filterButtonRect agree. A left press stores pressedColumn_ and pressPosition_,
 * mouseMoveEvent reads them to decide on a drag, and both a release and a started drag reset the
 * column to -1.
 */
#include "FilterHeader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include "GridAccessibility.h"

namespace clavix {

namespace {

// sectionSizeFromContents adds this width too, so a fitted column keeps room for the button
// whatever its value.
constexpr int kButtonWidth = 14;

}  // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // The factory is installed once per process, so each later header's call does nothing.
    installGridAccessibility();
    setObjectName(QStringLiteral("columnHeaders"));
    setSectionsMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void FilterHeader::setFilteredTest(std::function<bool(int column)> isFiltered) {
    isFiltered_ = std::move(isFiltered);
    viewport()->update();
}

// The button sits 1 px in from the section's right edge, with 2 px trimmed top and bottom; for a
// section at x 100, 80 wide and 24 high, right() is 179, so the button spans x 164 to 177, from y
// 2, 20 high.
QRect FilterHeader::buttonRectIn(const QRect& section) const {
    return {section.right() - kButtonWidth - 1, section.top() + 2, kButtonWidth,
            section.height() - 4};
}

QRect FilterHeader::filterButtonRect(int logicalIndex) const {
    // Viewport positions follow scrolling and moved sections, so the rectangle matches what is on
    // screen.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                        height());
    return buttonRectIn(section);
}

void FilterHeader::pressFilterButton(int column) {
    // A column outside the header's sections is ignored and emits nothing.
    if (column >= 0 && column < count()) {
        emit filterButtonClicked(column);
    }
}

QSize FilterHeader::sectionSizeFromContents(int logicalIndex) const {
    const QSize caption = QHeaderView::sectionSizeFromContents(logicalIndex);
    // For example, a caption needing 60 px gives a fitted width of 76, so the caption ends before
    // the arrow.
    return {caption.width() + kButtonWidth + 2, caption.height()};
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QRect button = buttonRectIn(rect);
    // With the button 15 px in from the right edge, any section 16 px wide or less is painted
    // plainly, with no button.
    if (button.left() <= rect.left()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The caption stops short of the button; the button's part gets the section's face alone.
    const QRect captionPart(rect.left(), rect.top(), button.left() - rect.left(), rect.height());
    const QRect buttonPart(button.left(), rect.top(), rect.right() - button.left() + 1,
                           rect.height());
    painter->save();
    painter->setClipRect(captionPart, Qt::IntersectClip);
    // The base call gets the whole rect so background and borders line up, but the clip cuts the
    // caption off at the button.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setClipRect(buttonPart, Qt::IntersectClip);
    QStyleOptionHeader face;
    initStyleOption(&face);
    face.rect = rect;
    face.section = logicalIndex;
    // The bare section face under the button, painted with the full rect, continues the header's
    // look without caption text.
    style()->drawControl(QStyle::CE_HeaderSection, &face, painter, this);
    painter->restore();
    const bool active = isFiltered(logicalIndex);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An active filter fills the button with the highlight colour, and the arrow switches to the
    // highlighted text colour so it stays visible on that fill.
    if (active) {
        painter->fillRect(button, palette().color(QPalette::Highlight));
    }
    const QColor ink = palette().color(active ? QPalette::HighlightedText : QPalette::ButtonText);
    const QPointF centre = QRectF(button).center();
    QPainterPath arrow;
    // A downward triangle 8 px wide and 5 px tall, centred on the button.
    arrow.moveTo(centre.x() - 4, centre.y() - 2);
    arrow.lineTo(centre.x() + 4, centre.y() - 2);
    arrow.lineTo(centre.x(), centre.y() + 3);
    arrow.closeSubpath();
    painter->fillPath(arrow, ink);
    painter->restore();
}

void FilterHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const int column = logicalIndexAt(position);
    if (event->button() == Qt::LeftButton && column >= 0 &&
        filterButtonRect(column).contains(position)) {
        // The press is accepted without reaching QHeaderView, so it neither selects, moves nor
        // resizes the section.
        emit filterButtonClicked(column);
        event->accept();
        return;
    }
    // Only a left press can later become a column drag.
    pressedColumn_ = event->button() == Qt::LeftButton ? column : -1;
    pressPosition_ = position;
    QHeaderView::mousePressEvent(event);
}

void FilterHeader::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // For example, with a drag distance of 10 and a height of 24, y below -10 or above 34 counts
    // as leaving the row.
    const bool outOfRow = position.y() < -QApplication::startDragDistance() ||
                          position.y() > height() + QApplication::startDragDistance();
    if (pressedColumn_ >= 0 && (event->buttons() & Qt::LeftButton) && outOfRow) {
        const int column = pressedColumn_;
        pressedColumn_ = -1;
        // End the header's own move where it began, so the column stays in its place.
        QMouseEvent back(QEvent::MouseMove, pressPosition_, mapToGlobal(pressPosition_),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QHeaderView::mouseMoveEvent(&back);
        // The synthetic release at the press point ends the base class's press before the drag
        // takes over the mouse.
        QMouseEvent release(QEvent::MouseButtonRelease, pressPosition_, mapToGlobal(pressPosition_),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);
        startColumnDrag(column);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent* event) {
    // A press that ends inside the row can no longer turn into a drag on a later move.
    pressedColumn_ = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void FilterHeader::startColumnDrag(int column) {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The payload is the logical column as decimal text, e.g. column 3 gives "3".
    mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(column));
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(column), 0, sectionSize(column), height());
    drag->setPixmap(viewport()->grab(section));
    // exec runs until the drop or cancel; the section's grabbed image follows the cursor.
    drag->exec(Qt::MoveAction);
}

}  // namespace clavix
