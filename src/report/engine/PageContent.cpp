/*
 * Rounds lengths to whole micrometres and scales laid-out page primitives by a factor, keeping
 * every length on that grid and font sizes in hundredths of a point.
 */
#include "PageContent.h"

#include <cmath>

namespace clavix {

double toMicrometreGrid(double millimetres) {
    // Rounds to the nearest thousandth of a millimetre, with halves going away from zero: 12.3456
    // gives 12.346.
    return std::round(millimetres * 1000.0) / 1000.0;
}

QRectF toMicrometreGrid(const QRectF& rect) {
    return QRectF(toMicrometreGrid(rect.x()), toMicrometreGrid(rect.y()),
                  toMicrometreGrid(rect.width()), toMicrometreGrid(rect.height()));
}

QLineF toMicrometreGrid(const QLineF& line) {
    return QLineF(toMicrometreGrid(line.x1()), toMicrometreGrid(line.y1()),
                  toMicrometreGrid(line.x2()), toMicrometreGrid(line.y2()));
}

void scaleItems(std::vector<PageItem>& items, double factor) {
    // Scales from the origin: a box at (10, 20) sized 50 × 5 becomes (5, 10) sized 25 × 2.5 at
    // factor 0.5.
    const auto scaled = [factor](const QRectF& rect) {
        return toMicrometreGrid(QRectF(rect.topLeft() * factor, rect.size() * factor));
    };
    for (PageItem& item : items) {
        if (auto* text = std::get_if<TextItem>(&item)) {
            text->box = scaled(text->box);
            // Hundredths of a point, as a report file keeps them.
            text->font.pointSize = std::round(text->font.pointSize * factor * 100.0) / 100.0;
            for (TextLine& line : text->lines) {
                line.baseline = QPointF(toMicrometreGrid(line.baseline.x() * factor),
                                        toMicrometreGrid(line.baseline.y() * factor));
            }
        } else if (auto* rect = std::get_if<RectItem>(&item)) {
            rect->rect = scaled(rect->rect);
            // Colours stay as they are, and a frame width of 0 stays 0, so an unframed box stays
            // unframed.
            rect->frameWidth = toMicrometreGrid(rect->frameWidth * factor);
        } else if (auto* line = std::get_if<LineItem>(&item)) {
            line->line =
                toMicrometreGrid(QLineF(line->line.p1() * factor, line->line.p2() * factor));
            line->width = toMicrometreGrid(line->width * factor);
        }
    }
}

}  // namespace clavix
