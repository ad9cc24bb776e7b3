/*
 * Derives how a page lies, its printable area and its printer layout from the paper size,
 * orientation and margins.
 */
#include "PageSettings.h"

#include <QPageSize>

namespace clavix {

QSizeF PageSettings::pageSize() const {
    return orientation == QPageLayout::Landscape ? paperSize.transposed() : paperSize;
}

QRectF PageSettings::printableArea() const {
    // The default A4 landscape page is 297 × 210 mm; with 10 mm margins its printable area is 277
    // × 190 at (10, 10).
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins);
}

QPageLayout PageSettings::paperLayout() const {
    return QPageLayout(QPageSize(paperSize, QPageSize::Millimeter), orientation,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace clavix
