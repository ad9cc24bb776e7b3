/*
 * Draws a built report's pages with a QPainter, either to the screen in slices bounded by a
 * deadline or to a paged device for printing. Items are in millimetres from the printable area's
 * top-left corner, so the margins lie at negative coordinates; ItemPainter adds the margins and
 * multiplies by the pixels per millimetre to reach device pixels, and skips whatever misses the
 * area being drawn. A PagePosition of item and line lets a caller resume a page where the last
 * slice stopped. SheetPainter prints a range of pages a number of times, one sheet per call, and
 * paintPages drives it to the end.
 */
#include "ReportPainter.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "TextLayout.h"

namespace clavix {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// How far around its baseline a line of text may reach, in font sizes: ascent and descent
// with room to spare.
constexpr double kTextReach = 2.0;

// Whether bounds, which may have no width or height (a straight line), touch area.
bool touches(const QRectF& bounds, const QRectF& area) {
    return bounds.left() <= area.right() && bounds.right() >= area.left() &&
           bounds.top() <= area.bottom() && bounds.bottom() >= area.top();
}

// A font sized so that its points are the page's points whatever the device's resolution.
QFont deviceFont(const TextFont& font, double pixelsPerMillimetre, int dotsPerInch) {
    QFont device(reportFontFamily(font.family));
    device.setBold(font.bold);
    device.setHintingPreference(QFont::PreferNoHinting);
    // At the device's own resolution the size stays in points: 10 pt with 96/25.4 pixels per
    // millimetre at 96 dpi gives 10, and twice that zoom gives 20.
    device.setPointSizeF(font.pointSize * kMillimetresPerInch * pixelsPerMillimetre / dotsPerInch);
    return device;
}

// The share of an em that a line of unreadably small text is drawn as: a bar as high as a
// lower-case letter, as long as its characters at an average width.
constexpr double kBarHeight = 0.45;
constexpr double kBarRise = 0.6;
constexpr double kAverageCharacterWidth = 0.5;
constexpr int kBarAlpha = 90;

class ItemPainter {
public:
    ItemPainter(QPainter& painter, const PageSettings& settings, double scale, const QRectF& area)
        : painter_(painter),
          origin_(settings.margins.left(), settings.margins.top()),
          paper_(-origin_, settings.pageSize()),
          scale_(scale),
          dotsPerInch_(painter.device()->logicalDpiY()) {
        // The area arrives in device pixels from the paper's corner: with 10 mm margins at 4
        // px/mm, pixel 40 maps to item coordinate 0. Intersecting with the paper keeps off-paper
        // objects undrawn.
        const QRectF wanted(area.topLeft() / scale - origin_, area.size() / scale);
        area_ = wanted.intersected(paper_);
    }

    // Objects that lie wholly off the paper, or outside the area drawn, are not drawn: what a
    // page costs to draw is bounded by what it can show, not by what a file holds.
    void operator()(const RectItem& rect) {
        // A frame straddles the rectangle's edge, so it reaches half its width beyond it.
        const double reach = rect.frameWidth / 2;
        if (!touches(rect.rect.normalized().adjusted(-reach, -reach, reach, reach), area_)) {
            return;
        }
        // A zero width is left unframed because a QPen of width 0 would draw a one-pixel cosmetic
        // line.
        const bool framed = rect.frameColour.isValid() && rect.frameWidth > 0;
        painter_.setPen(framed ? QPen(rect.frameColour, rect.frameWidth * scale_, Qt::SolidLine,
                                      Qt::SquareCap, Qt::MiterJoin)
                               : QPen(Qt::NoPen));
        painter_.setBrush(rect.fill.isValid() ? QBrush(rect.fill) : QBrush(Qt::NoBrush));
        painter_.drawRect(toDevice(rect.rect));
    }

    void operator()(const LineItem& line) {
        const double reach = line.width / 2;
        if (!touches(QRectF(line.line.p1(), line.line.p2())
                         .normalized()
                         .adjusted(-reach, -reach, reach, reach),
                     area_)) {
            return;
        }
        // FlatCap ends the stroke exactly at the endpoints, matching the bounds tested above.
        painter_.setPen(QPen(line.colour, line.width * scale_, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(toDevice(line.line.p1()), toDevice(line.line.p2()));
    }

    // Draws the text's lines from `first` on until the deadline has passed, at least one;
    // returns the line it stopped before.
    std::size_t paintText(const TextItem& text, std::size_t first, const QDeadlineTimer& deadline) {
        // Returning the line count marks the whole item as done.
        if (text.clipped && !touches(text.box, area_)) {
            return text.lines.size();
        }
        // Points to device pixels: 10 pt at 4 px/mm is 10 × 25.4 / 72 × 4, about 14.1 px.
        const double emPixels = text.font.pointSize * kMillimetresPerInch / kPointsPerInch * scale_;
        const bool readable = emPixels >= kSmallestReadablePixels;
        // font_ remembers the font last set, so a run of items in one font does not rebuild it.
        if (readable && !(text.font == font_)) {
            font_ = text.font;
            painter_.setFont(deviceFont(text.font, scale_, dotsPerInch_));
        }
        QColor bar = text.font.colour;
        // An opaque colour (alpha 255) gives the bar an alpha of 90.
        bar.setAlpha(bar.alpha() * kBarAlpha / 255);
        painter_.setPen(text.font.colour);
        // save and restore keep the clip from outliving this item; IntersectClip keeps any clip
        // the caller already set.
        if (text.clipped) {
            painter_.save();
            painter_.setClipRect(toDevice(text.box), Qt::IntersectClip);
        }
        // In millimetres: 10 pt gives 2 × 10 × 25.4 / 72, about 7.06 mm above and below the
        // baseline.
        const double reach =
            kTextReach * text.font.pointSize * kMillimetresPerInch / kPointsPerInch;
        std::size_t next = first;
        while (next < text.lines.size()) {
            const TextLine& line = text.lines[next++];
            // Only the right edge is tested across, since a line starting left of the area may
            // still run into it.
            if (line.baseline.x() <= area_.right() && line.baseline.y() >= area_.top() - reach &&
                line.baseline.y() <= area_.bottom() + reach) {
                const QPointF start = toDevice(line.baseline);
                if (readable) {
                    painter_.drawText(start, line.text);
                } else {
                    // Ten characters at a 3 px em give a 15 px bar.
                    const double length = emPixels * kAverageCharacterWidth *
                                          static_cast<double>(line.text.trimmed().size());
                    // The bar is cut at the area's right edge, converted to device pixels.
                    painter_.fillRect(
                        QRectF(start.x(), start.y() - kBarRise * emPixels,
                               std::min(length, (area_.right() + origin_.x()) * scale_ - start.x()),
                               kBarHeight * emPixels),
                        bar);
                }
                // The deadline is checked only after a line actually drawn, so skipped lines never
                // end a slice.
                if (deadline.hasExpired()) {
                    break;
                }
            }
        }
        if (text.clipped) {
            painter_.restore();
        }
        return next;
    }

private:
    QPointF toDevice(QPointF point) const { return (point + origin_) * scale_; }
    QRectF toDevice(const QRectF& rect) const {
        return QRectF(toDevice(rect.topLeft()), rect.size() * scale_);
    }

    QPainter& painter_;
    QPointF origin_;
    QRectF paper_;  // in the items' own coordinates
    QRectF area_;   // the part of the paper drawn, likewise
    double scale_;
    int dotsPerInch_;
    TextFont font_{QString(), 0.0, false, QColor()};
};

}  // namespace

bool isPageDrawn(const PageContent& page, PagePosition position) {
    // An item index past the last item means the page is finished.
    return position.item >= page.items.size();
}

PagePosition paintPageUntil(QPainter& painter, const PageContent& page, double pixelsPerMillimetre,
                            const QRectF& area, PagePosition from, const QDeadlineTimer& deadline) {
    painter.save();
    // The save and restore keep these hints and the item painter's pen, brush and font from
    // reaching the caller.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    ItemPainter itemPainter(painter, page.settings, pixelsPerMillimetre, area);
    PagePosition at = from;
    while (at.item < page.items.size()) {
        const PageItem& item = page.items[at.item];
        if (const auto* text = std::get_if<TextItem>(&item)) {
            at.line = itemPainter.paintText(*text, at.line, deadline);
            // The text stopped mid-item: keeping at.line and not advancing the item resumes from
            // that line next call.
            if (at.line < text->lines.size()) {
                break;
            }
        } else {
            std::visit(
                [&itemPainter](const auto& shape) {
                    // TextItem is handled above; the branch is excluded here because ItemPainter
                    // has no call operator for it.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(shape)>, TextItem>) {
                        itemPainter(shape);
                    }
                },
                item);
        }
        ++at.item;
        // Each following item starts from its first line.
        at.line = 0;
        if (deadline.hasExpired()) {
            break;
        }
    }
    painter.restore();
    return at;
}

void paintPage(QPainter& painter, const PageContent& page, double pixelsPerMillimetre) {
    const QRectF paper(QPointF(0, 0), page.settings.pageSize() * pixelsPerMillimetre);
    // The whole page, with no deadline, draws every item in one call.
    paintPageUntil(painter, page, pixelsPerMillimetre, paper, {}, QDeadlineTimer::Forever);
}

SheetPainter::SheetPainter(QPagedPaintDevice& device, const BuiltReport& report, int first,
                           int last, int copies)
    : device_(device),
      report_(report),
      first_(first),
      pagesPerCopy_(last - first + 1),
      sheetCount_(pagesPerCopy_ * copies),
      scale_(0.0) {
    // Members are computed before this check, but nothing uses them if it throws.
    if (first < 0 || last >= report.pageCount() || first > last || copies < 1) {
        throw std::out_of_range("No such pages in the report");
    }
    // The first sheet's layout is set before begin, which starts that sheet; later sheets set
    // theirs before newPage.
    device_.setPageLayout(report_.pageSettings(first).paperLayout());
    if (!painter_.begin(&device_)) {
        throw std::runtime_error("Cannot start printing");
    }
    // A 600 dpi printer gives about 23.6 pixels per millimetre.
    scale_ = device_.logicalDpiX() / kMillimetresPerInch;
}

SheetPainter::~SheetPainter() {
    // Ends printing if finish was not reached, for example after an exception.
    if (painter_.isActive()) {
        painter_.end();
    }
}

void SheetPainter::paintNextSheet() {
    if (done()) {
        return;
    }
    // Copies come collated: first 3, last 5 and two copies print pages 3, 4, 5, 3, 4, 5.
    const int index = first_ + sheetsDone_ % pagesPerCopy_;
    if (sheetsDone_ > 0) {
        device_.setPageLayout(report_.pageSettings(index).paperLayout());
        if (!device_.newPage()) {
            throw std::runtime_error("Cannot start a new page");
        }
    }
    paintPage(painter_, report_.page(index), scale_);
    ++sheetsDone_;
}

void SheetPainter::finish() {
    if (!painter_.end()) {
        throw std::runtime_error("Cannot finish printing");
    }
}

void paintPages(QPagedPaintDevice& device, const BuiltReport& report, int first, int last,
                int copies) {
    SheetPainter painter(device, report, first, last, copies);
    while (!painter.done()) {
        painter.paintNextSheet();
    }
    // finish surfaces a failure to end the print job as an exception.
    painter.finish();
}

}  // namespace clavix
