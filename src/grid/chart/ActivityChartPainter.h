#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "ActivityCounts.h"

class QPainter;

namespace clavix {

// Where the parts of an activity chart stand in the area it was laid out in.
struct ActivityChartLayout {
    QRectF plot;                 // the bars' area, below the axis labels' strip
    std::vector<QRectF> bars;    // per slot: its column, from the plot's top to its bottom
    std::vector<QRectF> legend;  // per key column (keys, then "Other" when there is any)
    double legendRoom = 0;       // the width kept for the legend at the right
    double scaleMax = 0;         // the presses the plot's top stands for
    double scaleStep = 1;        // the presses between two lines of the scale

    // The slot whose column holds the x coordinate (nearest at the ends), or nothing
    // without slots.
    std::optional<std::size_t> slotAtX(double x) const;
    // The legend entry at a point: a key column's index.
    std::optional<std::size_t> legendAt(QPointF point) const;
};

// "11:00–11:15" in the locale's short time format.
QString slotRangeText(const ActivityCounts& counts, std::size_t slot);
// "11:00–11:15, 42 presses", what a screen reader says for a bar.
QString barText(const ActivityCounts& counts, std::size_t slot);
// The bar's tooltip: its range, its presses, and its keys with presses, largest first.
QString barToolTip(const ActivityCounts& counts, std::size_t slot);
// The colour of a key column: ten distinct colours, grey for "Other".
QColor keyColour(std::size_t column, std::size_t keyCount);

// Lays out and paints the chart: presses per slot as stacked bars over a time axis in the
// locale's time format, a scale at the left and the legend at the right. The widget and the
// support tool's picture both paint through it, so they cannot differ.
class ActivityChartPainter {
public:
    ActivityChartPainter(const ActivityCounts& counts, const QFont& font);

    // legendRoom: the least width to keep for the legend of a split, so that a chart can keep
    // the room a wider legend had and its bars their place.
    ActivityChartLayout layout(const QRectF& area, double legendRoom = 0) const;
    // selected: a range of slots to mark (first, last), as a drag shows it.
    void paint(QPainter& painter, const ActivityChartLayout& layout,
               std::optional<std::pair<std::size_t, std::size_t>> selected = {}) const;

    // The colour index of each named key (see KeyColours); without it, a key's rank.
    void setKeyColours(std::vector<std::size_t> colours) { keyColours_ = std::move(colours); }
    // The colour a key column (or "Other", past the keys) is painted in.
    QColor colourOf(std::size_t column) const;

    // The legend's entries: the named keys, then "Other" when some presses fall there.
    std::size_t legendEntries() const;
    // An entry as the legend shows it: "Station 3 (19)".
    QString legendText(std::size_t column) const;

private:
    const ActivityCounts& counts_;
    QFont font_;
    std::vector<std::size_t> keyColours_;
};

// The chart on a white picture of the given size, headed by a title line (the session, the
// filter), as clavix-dbf --png writes it.
QImage activityChartImage(const ActivityCounts& counts, const QString& title, QSize size);

}  // namespace clavix
