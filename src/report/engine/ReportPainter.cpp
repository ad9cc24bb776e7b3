#include "ReportPainter.h"

#include <stdexcept>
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
    device.setPointSizeF(font.pointSize * kMillimetresPerInch * pixelsPerMillimetre / dotsPerInch);
    return device;
}

class ItemPainter {
public:
    ItemPainter(QPainter& painter, const PageSettings& settings, double scale)
        : painter_(painter),
          origin_(settings.margins.left(), settings.margins.top()),
          paper_(-origin_, settings.pageSize()),
          scale_(scale),
          dotsPerInch_(painter.device()->logicalDpiY()) {}

    // Objects that lie wholly off the paper are not drawn: what a page costs to draw is bounded
    // by what it can show, not by what a file holds.
    void operator()(const RectItem& rect) {
        const double reach = rect.frameWidth / 2;
        if (!touches(rect.rect.normalized().adjusted(-reach, -reach, reach, reach), paper_)) {
            return;
        }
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
                     paper_)) {
            return;
        }
        painter_.setPen(QPen(line.colour, line.width * scale_, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(toDevice(line.line.p1()), toDevice(line.line.p2()));
    }

    void operator()(const TextItem& text) {
        if (text.clipped && !touches(text.box, paper_)) {
            return;
        }
        if (!(text.font == font_)) {
            font_ = text.font;
            painter_.setFont(deviceFont(text.font, scale_, dotsPerInch_));
        }
        painter_.setPen(text.font.colour);
        if (text.clipped) {
            painter_.save();
            painter_.setClipRect(toDevice(text.box), Qt::IntersectClip);
        }
        const double reach =
            kTextReach * text.font.pointSize * kMillimetresPerInch / kPointsPerInch;
        for (const TextLine& line : text.lines) {
            if (line.baseline.x() <= paper_.right() && line.baseline.y() >= paper_.top() - reach &&
                line.baseline.y() <= paper_.bottom() + reach) {
                painter_.drawText(toDevice(line.baseline), line.text);
            }
        }
        if (text.clipped) {
            painter_.restore();
        }
    }

private:
    QPointF toDevice(QPointF point) const { return (point + origin_) * scale_; }
    QRectF toDevice(const QRectF& rect) const {
        return QRectF(toDevice(rect.topLeft()), rect.size() * scale_);
    }

    QPainter& painter_;
    QPointF origin_;
    QRectF paper_;  // in the items' own coordinates
    double scale_;
    int dotsPerInch_;
    TextFont font_{QString(), 0.0, false, QColor()};
};

}  // namespace

void paintPage(QPainter& painter, const PageContent& page, double pixelsPerMillimetre) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    ItemPainter itemPainter(painter, page.settings, pixelsPerMillimetre);
    for (const PageItem& item : page.items) {
        std::visit(itemPainter, item);
    }
    painter.restore();
}

SheetPainter::SheetPainter(QPagedPaintDevice& device, const BuiltReport& report, int first,
                           int last, int copies)
    : device_(device),
      report_(report),
      first_(first),
      pagesPerCopy_(last - first + 1),
      sheetCount_(pagesPerCopy_ * copies),
      scale_(0.0) {
    if (first < 0 || last >= report.pageCount() || first > last || copies < 1) {
        throw std::out_of_range("No such pages in the report");
    }
    device_.setPageLayout(report_.pageSettings(first).paperLayout());
    if (!painter_.begin(&device_)) {
        throw std::runtime_error("Cannot start printing");
    }
    scale_ = device_.logicalDpiX() / kMillimetresPerInch;
}

SheetPainter::~SheetPainter() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

void SheetPainter::paintNextSheet() {
    if (done()) {
        return;
    }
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
    painter.finish();
}

}  // namespace clavix
