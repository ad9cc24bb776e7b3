#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace clavix {

// A page's paper, orientation and margins, in millimetres. The report's objects are placed
// relative to the printable area's top-left corner.
struct PageSettings {
    QSizeF paperSize{210.0, 297.0};  // portrait: width, height
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};

    // The paper as it lies: width and height swapped for landscape.
    QSizeF pageSize() const;
    QRectF printableArea() const;
    // The page for a printer or a PDF writer, without margins: the report draws from the
    // paper's corner and places its own margins.
    QPageLayout paperLayout() const;

    friend bool operator==(const PageSettings&, const PageSettings&) = default;
};

}  // namespace clavix
