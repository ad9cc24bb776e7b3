/*
 * Measures and wraps report text in millimetres. TextMeasure measures a font at one large pixel
 * size and scales the results to the font's point size. TextMeasures caches one TextMeasure per
 * family, size and boldness. textHeight and layOutText use them to size a text object and place
 * its lines. Text splits into paragraphs at line feeds, each wrapped at spaces; a word is broken
 * only when it alone is wider than the line.
 */
#include "TextLayout.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <limits>

namespace clavix {

namespace {

// Text is measured at this pixel size and scaled to the font's size: large enough that
// rounding inside the font engine does not show.
constexpr int kMeasuredPixels = 1000;
// 25.4 millimetres to the inch, 72 points to the inch.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;
// Widths are compared with this slack so that a text fitting exactly does not wrap through
// floating-point rounding.
constexpr double kTolerance = 1e-6;

QFont measuredFont(const TextFont& font) {
    QFont measured(reportFontFamily(font.family));
    measured.setPixelSize(kMeasuredPixels);
    measured.setBold(font.bold);
    // Without hinting, widths scale in proportion to size rather than snapping to the pixel grid.
    measured.setHintingPreference(QFont::PreferNoHinting);
    return measured;
}

qsizetype nextSpace(const QString& text, qsizetype from) {
    const qsizetype found = text.indexOf(QLatin1Char(' '), from);
    // A missing space counts as the end of the text, so the last word ends at size.
    return found < 0 ? text.size() : found;
}

}  // namespace

QString reportFontFamily(const QString& family) {
    // Only Arial, and only when it is not installed, falls back to Liberation Sans; any other
    // family passes through unchanged.
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 &&
        !QFontDatabase::hasFamily(family)) {
        return QStringLiteral("Liberation Sans");
    }
    return family;
}

TextMeasure::TextMeasure(const TextFont& font)
    : metrics_(measuredFont(font)),
      millimetresPerUnit_(font.pointSize * kMillimetresPerPoint / kMeasuredPixels),
      ascent_(metrics_.ascent() * millimetresPerUnit_),
      height_((metrics_.ascent() + metrics_.descent()) * millimetresPerUnit_) {}

double TextMeasure::width(const QString& text) const {
    return metrics_.horizontalAdvance(text) * millimetresPerUnit_;
}

std::vector<QString> TextMeasure::wrap(const QString& text, double width, bool wordWrap,
                                       std::size_t maxLines) const {
    std::vector<QString> lines;
    QString plain = text;
    // Carriage returns are dropped, so CRLF text splits as LF text does.
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        // Once maxLines lines exist, later paragraphs are dropped. An empty paragraph still adds
        // an empty line.
        if (lines.size() >= maxLines) {
            break;
        }
        // A paragraph that fits, or any paragraph without word wrap, becomes one line, even if it
        // is wider than the line.
        if (!wordWrap || this->width(paragraph) <= width + kTolerance) {
            lines.push_back(paragraph);
        } else {
            wrapParagraph(paragraph, width, maxLines, lines);
        }
    }
    return lines;
}

void TextMeasure::wrapParagraph(const QString& paragraph, double width, std::size_t maxLines,
                                std::vector<QString>& lines) const {
    const qsizetype size = paragraph.size();
    qsizetype start = 0;
    while (start < size && lines.size() < maxLines) {
        // Once any line exists, leading spaces are skipped before each new line; a paragraph left
        // with only spaces adds nothing more.
        if (!lines.empty()) {
            while (start < size && paragraph[start] == QLatin1Char(' ')) {
                ++start;
            }
            if (start == size) {
                break;
            }
        }
        // The longest run of whole words from start that fits.
        qsizetype end = -1;
        qsizetype wordEnd = nextSpace(paragraph, start);
        // Grows the line word by word: for "ab cd ef" it measures "ab", then "ab cd", then "ab cd
        // ef", keeping end at the last run that fit.
        while (this->width(paragraph.mid(start, wordEnd - start)) <= width + kTolerance) {
            end = wordEnd;
            if (wordEnd == size) {
                break;
            }
            wordEnd = nextSpace(paragraph, wordEnd + 1);
        }
        if (end < 0) {
            // A word wider than the line: as many of its characters as fit, at least one.
            end = start + 1;
            while (end < wordEnd &&
                   this->width(paragraph.mid(start, end + 1 - start)) <= width + kTolerance) {
                ++end;
            }
        }
        QString line = paragraph.mid(start, end - start);
        // Trailing spaces are trimmed. The next line starts at end, on the space, which the skip
        // above then passes over.
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
        lines.push_back(line);
        start = end;
    }
}

const TextMeasure& TextMeasures::of(const TextFont& font) {
    // Colour is not part of the key because it does not change measurements. Each measure is held
    // by pointer, so references handed out earlier stay valid as the cache grows.
    auto& measure = measures_[{font.family, font.pointSize, font.bold}];
    if (!measure) {
        measure = std::make_unique<TextMeasure>(font);
    }
    return *measure;
}

double textHeight(const ReportObject& object, const QString& text, double width,
                  TextMeasures& measures) {
    const TextMeasure& measure = measures.of(object.font);
    // Wraps with no line limit. Empty text still counts as one line, so an empty object keeps one
    // line's height.
    const std::size_t lines =
        std::max<std::size_t>(1, measure
                                     .wrap(text, width - 2 * object.insetX, object.wordWrap,
                                           std::numeric_limits<std::size_t>::max())
                                     .size());
    return object.insetTop + static_cast<double>(lines) * (measure.height() + object.lineSpacing);
}

TextItem layOutText(const ReportObject& object, const QRectF& box, const QString& text,
                    TextMeasures& measures) {
    const TextMeasure& measure = measures.of(object.font);
    const double available = box.width() - 2 * object.insetX;
    const double pitch = measure.height() + object.lineSpacing;
    // Room is the height left below the first line. With a 10 mm box, 0.26 inset and 4 mm lines at
    // a 4.53 pitch, room is 5.74 and floor(1.27) + 1 = 2 lines fit. A box too low for one line
    // still gets one.
    const double room = box.height() - object.insetTop - measure.height();
    const auto fitting =
        room < 0 ? 1 : static_cast<std::size_t>(std::floor(room / pitch + kTolerance)) + 1;

    TextItem item;
    item.box = toMicrometreGrid(box);
    item.font = object.font;
    double top = box.top() + object.insetTop;
    for (const QString& line : measure.wrap(text, available, object.wordWrap, fitting)) {
        const double lineWidth = measure.width(line);
        double left = box.left() + object.insetX;
        // Right-aligned lines are measured back from the right edge and centred ones split the
        // spare width. A line wider than the available width then starts left of the box and is
        // marked clipped.
        if (object.alignment & Qt::AlignRight) {
            left = box.right() - object.insetX - lineWidth;
        } else if (object.alignment & Qt::AlignHCenter) {
            left += (available - lineWidth) / 2;
        }
        // clipped stays set once any line runs past the box on either side or below it.
        item.clipped = item.clipped || left < box.left() - kTolerance ||
                       left + lineWidth > box.right() + kTolerance ||
                       top + measure.height() > box.bottom() + kTolerance;
        // The baseline is the line's top plus the ascent; both coordinates are snapped to the
        // micrometre grid.
        item.lines.push_back(
            {QPointF(toMicrometreGrid(left), toMicrometreGrid(top + measure.ascent())), line});
        top += pitch;
    }
    return item;
}

}  // namespace clavix
