#pragma once

#include <QDateTime>
#include <QSizeF>
#include <memory>

#include "BuiltReport.h"
#include "ReportRows.h"
#include "ReportTemplate.h"

namespace clavix {

// Lays out the template's pages for the rows. Page 1 starts with the report title, every page
// with the page header; a data row goes on the page while it fits above the page footer, which
// closes every page at the bottom of the printable area. No rows give no page at all. The
// data band's background script runs before every row, from the template's colour on; the
// footer's "[Date]" and "[Time]" print when the build started, dates in one form that fits
// every box that prints one (fittingDateForm), "[Page#]" and "[TotalPages#]"
// the page's number and the page count. The build places the bands and finds how many rows a
// page takes; each page is laid out as it is drawn, so that a million rows build as quickly
// as ten and hold no page in memory.
BuiltReport buildReport(const ReportTemplate& report, std::shared_ptr<const ReportRows> rows,
                        const QDateTime& started);

// Where the bands are laid out on a page: its printable area, or, when that is narrower than
// the bands, an area of the bands' width in the page's proportions, scaled down to the page
// when drawn, so that nothing is cut off at the right (a portrait or smaller paper).
QSizeF fittedLayoutArea(QSizeF printableArea, double bandWidth);

// The user's long time format without a time zone, as the report's footer prints a time.
QString longTimeText(QTime time);

}  // namespace clavix
