#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "BuiltReport.h"
#include "PageContent.h"

namespace clavix {

// Draws a page with the paper's top-left corner at the painter's origin, pixelsPerMillimetre
// device pixels to the millimetre: the one way pages reach the screen, a thumbnail, a printer
// or a PDF.
void paintPage(QPainter& painter, const PageContent& page, double pixelsPerMillimetre);

// Pages first to last (counted from 0), copies times over, one per sheet of the device's
// own paper, which each page sets; the device draws from the paper's corner (a printer in
// full-page mode). Throws std::runtime_error when the device cannot be drawn on.
void paintPages(QPagedPaintDevice& device, const BuiltReport& report, int first, int last,
                int copies = 1);

}  // namespace clavix
