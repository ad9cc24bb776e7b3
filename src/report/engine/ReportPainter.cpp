#include "ReportPainter.h"

#include <stdexcept>
#include <variant>

#include "TextLayout.h"

namespace clavix {

namespace {

constexpr double kMillimetresPerInch = 25.4;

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
          scale_(scale),
          dotsPerInch_(painter.device()->logicalDpiY()) {}

    void operator()(const RectItem& rect) {
        const bool framed = rect.frameColour.isValid() && rect.frameWidth > 0;
        painter_.setPen(framed ? QPen(rect.frameColour, rect.frameWidth * scale_, Qt::SolidLine,
                                      Qt::SquareCap, Qt::MiterJoin)
                               : QPen(Qt::NoPen));
        painter_.setBrush(rect.fill.isValid() ? QBrush(rect.fill) : QBrush(Qt::NoBrush));
        painter_.drawRect(toDevice(rect.rect));
    }

    void operator()(const LineItem& line) {
        painter_.setPen(QPen(line.colour, line.width * scale_, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(toDevice(line.line.p1()), toDevice(line.line.p2()));
    }

    void operator()(const TextItem& text) {
        if (!(text.font == font_)) {
            font_ = text.font;
            painter_.setFont(deviceFont(text.font, scale_, dotsPerInch_));
        }
        painter_.setPen(text.font.colour);
        if (text.clipped) {
            painter_.save();
            painter_.setClipRect(toDevice(text.box), Qt::IntersectClip);
        }
        for (const TextLine& line : text.lines) {
            painter_.drawText(toDevice(line.baseline), line.text);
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
