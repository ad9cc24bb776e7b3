#pragma once

#include <QDeadlineTimer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <cstddef>

#include "BuiltReport.h"
#include "PageContent.h"

namespace clavix {

// Draws a page with the paper's top-left corner at the painter's origin, pixelsPerMillimetre
// device pixels to the millimetre: the one way pages reach the screen, a thumbnail, a printer
// or a PDF.
// Text too small to read (under kSmallestReadablePixels device pixels to the em) is drawn as
// grey bars where its lines stand: laying it out would cost as much as readable text and show
// nothing more.
void paintPage(QPainter& painter, const PageContent& page, double pixelsPerMillimetre);

inline constexpr double kSmallestReadablePixels = 4.0;

// Where drawing a page in steps stands: the next object, and the next line of a text.
struct PagePosition {
    std::size_t item = 0;
    std::size_t line = 0;

    friend bool operator==(const PagePosition&, const PagePosition&) = default;
};

// Whether position is past the page's last object.
bool isPageDrawn(const PageContent& page, PagePosition position);

// Draws a page as paintPage does, in steps, so that no step takes long whatever the page holds:
// from position `from` on until the deadline has passed (at least one object or line of text a
// call), only what touches area (device pixels from the paper's corner). Returns where it
// stopped; calling again with that position on the same device draws the rest.
PagePosition paintPageUntil(QPainter& painter, const PageContent& page, double pixelsPerMillimetre,
                            const QRectF& area, PagePosition from, const QDeadlineTimer& deadline);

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
