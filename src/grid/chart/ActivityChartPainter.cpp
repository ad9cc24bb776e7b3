/*
 * Draws the activity chart from an ActivityCounts in two steps. layout turns an area into
 * rectangles: the plot, one bar per slot and one legend entry per key column. paint then draws
 * such a layout and restores the painter's state on every return. Keeping the layout apart lets
 * the same rectangles answer hit tests through slotAtX and legendAt. Colours come from keyColour,
 * by a key's rank or by the indices given through setKeyColours, and activityChartImage does
 * layout and paint on a picture in one go.
 */
#include "ActivityChartPainter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>

#include "FilterCriteria.h"

namespace clavix {

namespace {

constexpr std::int64_t kMinutesPerDay = std::int64_t{24} * 60;

QString tr(const char* text) {
    return QCoreApplication::translate("clavix::ActivityChart", text);
}

// The locale's short time format without its seconds: slots start on whole minutes.
QString timeText(std::int64_t minutes) {
    // Wraps any minute count into the day, negative ones too: -30 gives 1410, shown as 23:30, and
    // 1470 gives 30.
    const std::int64_t ofDay = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Removes the seconds and the separator before them, so a format such as "HH:mm:ss" becomes
    // "HH:mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return QLocale().toString(QTime(static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60)),
                              format);
}

QString pressesText(std::uint64_t presses) {
    return presses == 1 ? tr("1 press")
                        : tr("%1 presses").arg(QLocale().toString(qulonglong{presses}));
}

// A scale's step: the least of 1, 2 and 5 times a power of ten that counts up to the most
// presses in at most five steps.
std::uint64_t scaleStep(std::uint64_t most) {
    // Tries 1, 2, 5, 10, 20, 50 and so on in order. For 42 presses, 5 × 5 = 25 falls short and 10
    // × 5 = 50 reaches it, so the step is 10. Zero presses give a step of 1.
    for (std::uint64_t power = 1;; power *= 10) {
        for (const std::uint64_t factor : {1, 2, 5}) {
            if (power * factor * 5 >= most) {
                return power * factor;
            }
        }
    }
}

// The presses the plot's top stands for: the most presses rounded up to a whole step.
double scaleTop(std::uint64_t most) {
    const auto step = static_cast<double>(scaleStep(most));
    // The top is at least one step, so an empty chart still has a scale: 42 presses with a step of
    // 10 give 50, and 0 presses give 1.
    return step * std::max(1.0, std::ceil(static_cast<double>(most) / step));
}

// How many minutes apart the axis labels stand: a round span that leaves room for each.
std::int64_t labelSpacing(int slotMinutes, double slotWidth, double labelWidth) {
    constexpr std::array<std::int64_t, 11> spans{5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440};
    for (const std::int64_t span : spans) {
        const std::int64_t slotsApart = span / slotMinutes;
        // A span is used only if it is a whole number of slots and those slots are at least a
        // label wide. With 15-minute slots 6 pixels wide and labels 40 wide, 5 and 10 are no
        // multiples, 15, 30 and 60 give 6, 12 and 24 pixels, and 120 gives 48, so 120 is chosen.
        if (span % slotMinutes == 0 && slotWidth * static_cast<double>(slotsApart) >= labelWidth) {
            return span;
        }
    }
    // When no span leaves room, the labels stand a day apart.
    return spans.back();
}

QString keyName(const ActivityCounts& counts, std::size_t column) {
    // Columns past the named keys are the "Other" column.
    if (column >= counts.keys.size()) {
        return tr("Other");
    }
    // A number alone says nothing in a legend or a bar's breakdown: "Station 3".
    const ActivityKey& key = counts.keys[column];
    return key.value.isSmallInt() ? columnCaption(counts.splitColumn) + QLatin1Char(' ') + key.text
                                  : key.text;
}

}  // namespace

std::optional<std::size_t> ActivityChartLayout::slotAtX(double x) const {
    if (bars.empty()) {
        return std::nullopt;
    }
    const auto found =
        std::find_if(bars.begin(), bars.end(), [x](const QRectF& bar) { return x < bar.right(); });
    // Bars run left to right, so the first whose right edge lies past x holds it. An x left of
    // every bar gives slot 0, and one past the last bar gives the last slot.
    return found == bars.end() ? bars.size() - 1 : static_cast<std::size_t>(found - bars.begin());
}

std::optional<std::size_t> ActivityChartLayout::legendAt(QPointF point) const {
    for (std::size_t i = 0; i < legend.size(); ++i) {
        if (legend[i].contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

QString slotRangeText(const ActivityCounts& counts, std::size_t slot) {
    const std::int64_t start = counts.slotStart(slot);
    // 0x2013 is the en dash between the start and the end time.
    return timeText(start) + QChar(0x2013) + timeText(start + counts.slotMinutes);
}

QString barText(const ActivityCounts& counts, std::size_t slot) {
    return slotRangeText(counts, slot) + QStringLiteral(", ") + pressesText(counts.slotTotal(slot));
}

QString barToolTip(const ActivityCounts& counts, std::size_t slot) {
    QString tip = barText(counts, slot);
    // Without a split there is a single column, so the tooltip has no breakdown.
    if (counts.splitColumn < 0) {
        return tip;
    }
    std::vector<std::size_t> columns;
    for (std::size_t column = 0; column < counts.columns(); ++column) {
        if (counts.count(slot, column) > 0) {
            columns.push_back(column);
        }
    }
    // The stable sort keeps columns with equal counts in column order.
    std::stable_sort(columns.begin(), columns.end(), [&](std::size_t a, std::size_t b) {
        return counts.count(slot, a) > counts.count(slot, b);
    });
    for (const std::size_t column : columns) {
        tip += QLatin1Char('\n') + keyName(counts, column) + QStringLiteral(": ") +
               QLocale().toString(counts.count(slot, column));
    }
    return tip;
}

QColor keyColour(std::size_t column, std::size_t keyCount) {
    static constexpr std::array<QRgb, 10> colours{0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                                  0x8c564b, 0xe377c2, 0x17becf, 0xbcbd22, 0x393b79};
    // Any column past the keys or past the ten colours is grey, so it never shares a colour with a
    // named key.
    if (column >= keyCount || column >= colours.size()) {
        return QColor(0xa0, 0xa0, 0xa0);
    }
    return QColor(colours[column]);
}

ActivityChartPainter::ActivityChartPainter(const ActivityCounts& counts, const QFont& font)
    : counts_(counts), font_(font) {}

QColor ActivityChartPainter::colourOf(std::size_t column) const {
    // Columns past the keys are "Other" and get grey through keyColour.
    if (column >= counts_.keys.size()) {
        return keyColour(column, counts_.keys.size());
    }
    // A named key takes its assigned colour index, checked against kActivityNamedKeys. A key
    // without an assigned index falls back to its rank.
    return column < keyColours_.size() ? keyColour(keyColours_[column], kActivityNamedKeys)
                                       : keyColour(column, counts_.keys.size());
}

std::size_t ActivityChartPainter::legendEntries() const {
    if (counts_.splitColumn < 0) {
        return 0;
    }
    // Without a split no legend is drawn. With one, "Other" gets an entry only when it counted
    // presses.
    return counts_.keys.size() + (counts_.otherTotal > 0 ? 1 : 0);
}

QString ActivityChartPainter::legendText(std::size_t column) const {
    const bool other = column >= counts_.keys.size();
    const std::uint64_t total = other ? counts_.otherTotal : counts_.keys[column].total;
    return keyName(counts_, column) + QStringLiteral(" (") + QLocale().toString(qulonglong{total}) +
           QLatin1Char(')');
}

ActivityChartLayout ActivityChartPainter::layout(const QRectF& area, double legendRoom) const {
    const QFontMetricsF metrics(font_);
    const double line = metrics.height();
    ActivityChartLayout result;

    // The legend at the right, in as many columns as the height needs.
    double entryWidth = 0;
    for (std::size_t i = 0; i < legendEntries(); ++i) {
        entryWidth = std::max(entryWidth, metrics.horizontalAdvance(legendText(i)));
    }
    const double entryHeight = line + 2;
    // Counts the entries that fit one above another below a half-line margin. For example, a
    // height of 200 with 16-pixel lines gives (200 − 8) / 18, so 10 entries. The count is at least
    // one even when the area is shorter than an entry.
    const auto perColumn = static_cast<std::size_t>(
        std::max(1.0, std::floor((area.height() - line * 0.5) / entryHeight)));
    double legendWidth = 0;
    if (entryWidth > 0) {
        // The number of legend columns is rounded up: 23 entries at 10 per column need 3.
        const std::size_t legendColumns = (legendEntries() + perColumn - 1) / perColumn;
        // Each entry gets room for its colour box beside the text. All legend columns together
        // take at most 45% of the width, and longer texts are elided when painted.
        entryWidth = std::min(entryWidth + line * 1.6,
                              area.width() * 0.45 / static_cast<double>(legendColumns));
        legendWidth = entryWidth * static_cast<double>(legendColumns);
    }
    if (counts_.splitColumn >= 0) {
        // With a split, the legend keeps at least the room the caller asked for, still within 45%
        // of the width, even when the current entries are narrower.
        legendWidth = std::max(legendWidth, std::min(legendRoom, area.width() * 0.45));
    }
    result.legendRoom = legendWidth;
    for (std::size_t i = 0; i < legendEntries(); ++i) {
        const std::size_t legendColumn = i / perColumn;
        const auto column = static_cast<double>(legendColumn);
        const auto row = static_cast<double>(i - legendColumn * perColumn);
        // Entries fill the first legend column top to bottom, then the next one. The first legend
        // column starts legendWidth from the area's right edge.
        result.legend.emplace_back(area.right() - legendWidth + column * entryWidth,
                                   area.top() + line * 0.5 + row * entryHeight, entryWidth - 4,
                                   entryHeight);
    }

    std::uint64_t most = 0;
    for (std::size_t slot = 0; slot < counts_.slotCount; ++slot) {
        most = std::max(most, counts_.slotTotal(slot));
    }
    result.scaleStep = static_cast<double>(scaleStep(most));
    result.scaleMax = scaleTop(most);
    // The labels' room is that of the widest top the scale reaches under any filter, so the
    // bars stand where they stood when a filter changes the top's digits.
    const double widestTop = std::max(scaleTop(counts_.mostInAnySlot), result.scaleMax);
    const double scaleWidth =
        metrics.horizontalAdvance(QLocale().toString(widestTop, 'f', 0)) + line * 0.6;
    // The plot leaves these margins: the scale labels' width at the left, half a line at the top,
    // the legend plus a line's gap at the right, and one and a half lines at the bottom for the
    // time labels.
    result.plot = QRectF(area.left() + scaleWidth, area.top() + line * 0.5,
                         area.width() - scaleWidth - legendWidth - (legendWidth > 0 ? line : 0),
                         area.height() - line * 2);
    // In an area too small for a plot, the plot is emptied and no bars are made, so paint draws
    // nothing.
    if (result.plot.width() < 1 || result.plot.height() < 1) {
        result.plot = QRectF();
        return result;
    }
    // Bars share the plot's width equally and touch. The gap between them is taken off only when
    // painting.
    const double slotWidth = result.plot.width() / static_cast<double>(counts_.slotCount);
    for (std::size_t slot = 0; slot < counts_.slotCount; ++slot) {
        result.bars.emplace_back(result.plot.left() + static_cast<double>(slot) * slotWidth,
                                 result.plot.top(), slotWidth, result.plot.height());
    }
    return result;
}

void ActivityChartPainter::paint(
    QPainter& painter, const ActivityChartLayout& layout,
    std::optional<std::pair<std::size_t, std::size_t>> selected) const {
    // The painter's state is saved first, and each of the three returns below restores it.
    painter.save();
    painter.setFont(font_);
    const QFontMetricsF metrics(font_);
    const QColor text(0x30, 0x30, 0x30);
    const QColor rule(0xd8, 0xd8, 0xd8);
    if (layout.plot.isEmpty()) {
        painter.restore();
        return;
    }
    // With a plot but no bars, a message stands in their place.
    if (layout.bars.empty()) {
        painter.setPen(text);
        painter.drawText(layout.plot, Qt::AlignCenter, tr("No presses to chart"));
        painter.restore();
        return;
    }

    // The scale: whole steps from 0 to its top.
    const QRectF& plot = layout.plot;
    // Lines run from 0 in steps of scaleStep. scaleMax is a whole number of steps, so the top line
    // is drawn too: a step of 10 and a top of 50 give lines at 0, 10, 20, 30, 40 and 50.
    for (double value = 0; value <= layout.scaleMax; value += layout.scaleStep) {
        const double y = plot.bottom() - plot.height() * value / layout.scaleMax;
        painter.setPen(rule);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - metrics.height() / 2, plot.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(value, 'f', 0));
    }

    if (selected) {
        // A drag can run either way, so the range is ordered first. A range that reaches past the
        // bars is not marked.
        const auto [from, to] = std::minmax(selected->first, selected->second);
        if (to < layout.bars.size()) {
            painter.fillRect(layout.bars[from].united(layout.bars[to]), QColor(0, 120, 215, 40));
        }
    }

    const double slotWidth = layout.bars.front().width();
    // Bars of 4 pixels or less are drawn without a gap. Wider ones lose 15% of their width, at
    // most 3 pixels, split evenly between both sides.
    const double gap = slotWidth > 4 ? std::min(slotWidth * 0.15, 3.0) : 0;
    for (std::size_t slot = 0; slot < layout.bars.size(); ++slot) {
        const QRectF& bar = layout.bars[slot];
        double bottom = plot.bottom();
        for (std::size_t column = 0; column < counts_.columns(); ++column) {
            // Each column's segment is stacked on the one below in column order, so the largest
            // named key sits at the bottom and "Other" on top. Columns with no presses in the slot
            // are skipped.
            const double height = plot.height() * counts_.count(slot, column) / layout.scaleMax;
            if (height <= 0) {
                continue;
            }
            painter.fillRect(
                QRectF(bar.left() + gap / 2, bottom - height, bar.width() - gap, height),
                colourOf(column));
            bottom -= height;
        }
    }

    // The time axis: labels at round times, far enough apart to be read.
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // The label room is measured on 23:59 and adds 8 pixels of spacing.
    const double labelWidth = metrics.horizontalAdvance(timeText(23 * 60 + 59)) + 8;
    const std::int64_t spacing = labelSpacing(counts_.slotMinutes, slotWidth, labelWidth);
    for (std::size_t slot = 0; slot < layout.bars.size(); ++slot) {
        const std::int64_t start = counts_.slotStart(slot);
        // Only slots whose start is a whole multiple of the spacing get a tick and a label, slots
        // before the base day's midnight included.
        if (((start % spacing) + spacing) % spacing != 0) {
            continue;
        }
        const double x = layout.bars[slot].left();
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        const QRectF label(x - labelWidth / 2, plot.bottom() + 3, labelWidth, metrics.height());
        // A label that would start left of the picture is left out, while its tick stays.
        if (label.left() >= 0) {
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, timeText(start));
        }
    }

    for (std::size_t column = 0; column < layout.legend.size(); ++column) {
        const QRectF& entry = layout.legend[column];
        const double box = metrics.height() * 0.7;
        // A legend entry's index is its key column, so its box has the colour of that column's bar
        // segments.
        painter.fillRect(QRectF(entry.left(), entry.center().y() - box / 2, box, box),
                         colourOf(column));
        painter.setPen(text);
        const QRectF label = entry.adjusted(box + 6, 0, 0, 0);
        // Legend texts that do not fit are cut at the right with an ellipsis.
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(legendText(column), Qt::ElideRight, label.width()));
    }
    painter.restore();
}

QImage activityChartImage(const ActivityCounts& counts, const QString& title, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture uses a fixed font and pixel size rather than the application's font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    QFont heading = font;
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    const QRectF titleLine(12, 8, size.width() - 24, metrics.height());
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(heading).elidedText(title, Qt::ElideRight, titleLine.width()));
    const ActivityChartPainter chart(counts, font);
    // The chart takes the rest under the title, with margins of 12 pixels at the sides and 8 above
    // and below.
    const QRectF area(12, titleLine.bottom() + 8, size.width() - 24,
                      size.height() - titleLine.bottom() - 16);
    // No extra legend room is asked for here, as a single picture has no earlier legend to match.
    chart.paint(painter, chart.layout(area));
    return image;
}

}  // namespace clavix
