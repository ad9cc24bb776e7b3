#pragma once

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "ActivityChartPainter.h"
#include "KeyColours.h"

namespace clavix {

class ActivityTracker;

// The activity chart: the tracker's counts as stacked bars, painted by ActivityChartPainter.
// A click on a bar, or a drag over several, filters the Time column to their slots; a click
// on a legend entry filters its key, or "Other" to the keys not named. By keyboard, Left and Right
// pick a bar (Shift widens the range), Up and Down a legend entry, and Enter filters to what is
// picked. Screen readers read it as a chart named "Activity" whose children are the bars, each
// "11:00–11:15, 42 presses", then the legend's entries.
class ActivityChart : public QWidget {
    Q_OBJECT

public:
    explicit ActivityChart(ActivityTracker& tracker, QWidget* parent = nullptr);

    const ActivityCounts& counts() const;
    // Where the bars and legend entries stand now, in the widget's coordinates.
    const ActivityChartLayout& chartLayout() const;
    // The range picked by a drag or the keyboard, first and last slot; nothing when none.
    std::optional<std::pair<std::size_t, std::size_t>> pickedRange() const { return picked_; }
    // The legend entry picked by the keyboard; nothing while bars are picked.
    std::optional<std::size_t> pickedLegendEntry() const { return pickedEntry_; }
    std::size_t legendEntries() const;
    // The colour a key column is painted in: a key keeps it while the filter changes.
    QColor colourOf(std::size_t column) const { return chartPainter().colourOf(column); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void countsChanged();
    ActivityChartPainter chartPainter() const;
    void filterPicked();
    void pickLegendEntry(int step);
    void announcePicked();

    ActivityTracker& tracker_;
    mutable std::optional<ActivityChartLayout> layout_;
    // The widest room the legend took for this split, axis and size: a filter that narrows
    // the legend leaves it, so the bars keep their place.
    mutable double legendRoom_ = 0;
    mutable std::tuple<int, int, std::int64_t, std::int32_t> legendRoomFor_{};
    std::optional<std::pair<std::size_t, std::size_t>> picked_;
    // The range last put into the filter: its mark goes when the filter no longer holds it.
    std::optional<std::pair<std::size_t, std::size_t>> filtered_;
    std::optional<std::size_t> pickedEntry_;
    KeyColours keyColours_;
    std::vector<std::size_t> colours_;
    bool dragging_ = false;
};

}  // namespace clavix
