#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "PageContent.h"
#include "ReportTemplate.h"

namespace clavix {

// The family a template's font is drawn in: Arial, or the metric-compatible Liberation Sans
// where Arial is missing.
QString reportFontFamily(const QString& family);

// One font's metrics in millimetres, measured unhinted at a large size, so that line breaks
// do not depend on the screen, printer or zoom a page is drawn on.
class TextMeasure {
public:
    explicit TextMeasure(const TextFont& font);

    double ascent() const { return ascent_; }
    double height() const { return height_; }
    double width(const QString& text) const;
    // The lines the text breaks into within width: at line breaks and, with word wrap, at
    // word boundaries (a word wider than the width is broken between characters). No more
    // than maxLines lines.
    std::vector<QString> wrap(const QString& text, double width, bool wordWrap,
                              std::size_t maxLines) const;

private:
    void wrapParagraph(const QString& paragraph, double width, std::size_t maxLines,
                       std::vector<QString>& lines) const;

    QFontMetricsF metrics_;
    double millimetresPerUnit_;
    double ascent_;
    double height_;
};

// The measures of the fonts a report uses, made once each.
class TextMeasures {
public:
    const TextMeasure& of(const TextFont& font);

private:
    std::map<std::tuple<QString, double, bool>, std::unique_ptr<TextMeasure>> measures_;
};

// The height a text object needs for its text in a box of the given width.
double textHeight(const ReportObject& object, const QString& text, double width,
                  TextMeasures& measures);

// A text object's text laid out in its box (page millimetres): wrapped, aligned, and cut to the
// lines that fit whole below the top inset (always at least the first).
TextItem layOutText(const ReportObject& object, const QRectF& box, const QString& text,
                    TextMeasures& measures);

}  // namespace clavix
