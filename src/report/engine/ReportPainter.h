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

// Draws pages first to last (counted from 0), copies times over, one per sheet of the device's
// own paper, which each page sets; the device draws from the paper's corner (a printer in
// full-page mode). One sheet a call, so that a window stays live between sheets. Throws
// std::out_of_range for pages the report does not have and std::runtime_error when the device
// cannot be drawn on.
class SheetPainter {
public:
    SheetPainter(QPagedPaintDevice& device, const BuiltReport& report, int first, int last,
                 int copies = 1);
    // Ends drawing where it stands, when finish() has not.
    ~SheetPainter();
    SheetPainter(const SheetPainter&) = delete;
    SheetPainter& operator=(const SheetPainter&) = delete;

    int sheetCount() const { return sheetCount_; }
    int sheetsDone() const { return sheetsDone_; }
    bool done() const { return sheetsDone_ == sheetCount_; }
    void paintNextSheet();
    // Ends drawing after the last sheet.
    void finish();

private:
    QPagedPaintDevice& device_;
    const BuiltReport& report_;
    QPainter painter_;
    int first_;
    int pagesPerCopy_;
    int sheetCount_;
    int sheetsDone_ = 0;
    double scale_;
};

// Every sheet at once.
void paintPages(QPagedPaintDevice& device, const BuiltReport& report, int first, int last,
                int copies = 1);

}  // namespace clavix
