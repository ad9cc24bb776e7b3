/*
 * Shows the tracker's counts as bars and a legend drawn by ActivityChartPainter, and lets the user
 * pick bars or a legend entry by mouse or keyboard to filter the tracker. The layout is computed
 * lazily and cached until counts change or the widget resizes. picked_ holds an anchor slot and a
 * moving end, pickedEntry_ a legend index, and filtered_ the range last sent to the filter. A
 * factory installed on first construction exposes the chart to accessibility. Its children are
 * indexed with the bars first and the legend entries after them.
 */
#include "ActivityChart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <vector>

#include "ActivityTracker.h"
#include "ErrorBox.h"

namespace clavix {

namespace {

// A bar or a legend entry, by its index among the chart's children (the bars, then the
// legend): painted by the chart, so it has no widget of its own.
class ActivityPartAccessible : public QAccessibleInterface {
public:
    ActivityPartAccessible(ActivityChart* chart, std::size_t index)
        : chart_(chart), index_(index) {}

    // The part turns invalid once the chart is gone or the counts shrink below its index.
    bool isValid() const override {
        return chart_ != nullptr && index_ < chart_->counts().slotCount + chart_->legendEntries();
    }
    // A painted part has no QObject of its own.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return chart_ != nullptr ? chart_->window()->windowHandle() : nullptr;
    }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return chart_ != nullptr ? QAccessible::queryAccessibleInterface(chart_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        // A legend entry has only a name, taken from a freshly built painter. A bar uses its
        // tooltip text as its description.
        if (const auto entry = legendEntry()) {
            return t == QAccessible::Name
                       ? ActivityChartPainter(chart_->counts(), chart_->font()).legendText(*entry)
                       : QString();
        }
        if (t == QAccessible::Name) {
            return barText(chart_->counts(), index_);
        }
        if (t == QAccessible::Description) {
            return barToolTip(chart_->counts(), index_);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const ActivityChartLayout& shown = chart_->chartLayout();
        const auto entry = legendEntry();
        const std::vector<QRectF>& parts = entry ? shown.legend : shown.bars;
        const std::size_t at = entry ? *entry : index_;
        // Guards against a layout that holds fewer rectangles than the index.
        if (at >= parts.size()) {
            return {};
        }
        const QRect part = parts[at].toAlignedRect();
        // Converts to screen coordinates, since the rectangle is reported in global coordinates.
        return {chart_->mapToGlobal(part.topLeft()), part.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        if (!isValid()) {
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const auto entry = legendEntry();
        const auto pickedEntry = chart_->pickedLegendEntry();
        const auto picked = chart_->pickedRange();
        if (entry) {
            state.selected = pickedEntry == entry;
        } else {
            // A bar is selected only while no legend entry is picked. Its index must also lie
            // within the picked range in either order, so a pick of (5, 2) selects bars 2 to 5.
            state.selected = !pickedEntry && picked &&
                             std::min(picked->first, picked->second) <= index_ &&
                             index_ <= std::max(picked->first, picked->second);
        }
        // The current bar is the moving end of the range (second). It counts as focused only while
        // the widget itself has focus.
        const bool current =
            entry ? pickedEntry == entry : !pickedEntry && picked && picked->second == index_;
        state.focused = current && chart_->hasFocus();
        return state;
    }

private:
    // Indexes from slotCount up are legend entries. With 24 slots, index 26 is entry 2.
    std::optional<std::size_t> legendEntry() const {
        const std::size_t slotCount = chart_->counts().slotCount;
        return index_ >= slotCount ? std::optional<std::size_t>(index_ - slotCount) : std::nullopt;
    }

    // A QPointer, so a part that outlives its chart sees null instead of a dangling pointer.
    QPointer<ActivityChart> chart_;
    std::size_t index_;
};

class ActivityChartAccessible : public QAccessibleWidget {
public:
    explicit ActivityChartAccessible(ActivityChart* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}
    // Each part was registered with QAccessible, so the parts are deleted through it here.
    ~ActivityChartAccessible() override {
        for (const auto& [index, id] : parts_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override {
        return static_cast<int>(chart()->counts().slotCount + chart()->legendEntries());
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        const auto at = static_cast<std::size_t>(index);
        // Parts are created on first request and cached by index, so repeated calls return the
        // same interface.
        auto found = parts_.find(at);
        if (found == parts_.end()) {
            // Registered, the cache owns it; it goes with this interface.
            auto* part = new ActivityPartAccessible(chart(), at);
            found = parts_.emplace(at, QAccessible::registerAccessibleInterface(part)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : parts_) {
            if (QAccessible::accessibleInterface(id) == child) {
                // A cached part whose index lies beyond the current count, left over from larger
                // counts, is not reported as a child.
                return index < static_cast<std::size_t>(childCount()) ? static_cast<int>(index)
                                                                      : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = chart()->mapFromGlobal(QPoint(x, y));
        // The legend is checked first. A bar is returned only when the point also lies inside the
        // plot.
        if (const auto entry = chart()->chartLayout().legendAt(local)) {
            return child(static_cast<int>(chart()->counts().slotCount + *entry));
        }
        const auto slot = chart()->chartLayout().slotAtX(local.x());
        if (!slot || !chart()->chartLayout().plot.contains(local)) {
            return nullptr;
        }
        return child(static_cast<int>(*slot));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ActivityChart::tr("Activity");
        }
        if (t == QAccessible::Description) {
            return ActivityChart::tr(
                       "Presses in %1-minute slots; Left and Right pick bars, Up and "
                       "Down a legend entry, Enter filters to what is picked")
                .arg(chart()->counts().slotMinutes);
        }
        return QAccessibleWidget::text(t);
    }

private:
    ActivityChart* chart() const { return static_cast<ActivityChart*>(widget()); }

    // Mutable because child() is const but fills the cache.
    mutable std::map<std::size_t, QAccessible::Id> parts_;
};

QAccessibleInterface* activityChartAccessible(const QString& className, QObject* object) {
    // Returning null for any other class leaves the object to other factories.
    if (className == QLatin1String("clavix::ActivityChart") && object->isWidgetType()) {
        return new ActivityChartAccessible(static_cast<ActivityChart*>(object));
    }
    return nullptr;
}

}  // namespace

ActivityChart::ActivityChart(ActivityTracker& tracker, QWidget* parent)
    : QWidget(parent), tracker_(tracker) {
    // The function-local static installs the factory once per process, on the first chart built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(activityChartAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("activityChart"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, which is all the drag
    // needs.
    setMouseTracking(false);
    // paintEvent fills the whole rectangle with the Base colour, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&tracker_, &ActivityTracker::countsChanged, this, &ActivityChart::countsChanged);
    colours_ = keyColours_.assign(counts());
}

ActivityChartPainter ActivityChart::chartPainter() const {
    ActivityChartPainter result(counts(), font());
    result.setKeyColours(colours_);
    return result;
}

const ActivityCounts& ActivityChart::counts() const {
    return tracker_.counts();
}

std::size_t ActivityChart::legendEntries() const {
    return ActivityChartPainter(counts(), font()).legendEntries();
}

// The layout is passed the legend room found before and stores the result back. The room is zeroed
// whenever the split column, slot width, first slot start or base day changes, so it carries over
// only between layouts of the same axis and split.
const ActivityChartLayout& ActivityChart::chartLayout() const {
    if (!layout_) {
        const ActivityCounts& shown = counts();
        const std::tuple roomFor{shown.splitColumn, shown.slotMinutes, shown.firstSlotStart,
                                 shown.baseDay.dayNumber()};
        if (roomFor != legendRoomFor_) {
            legendRoomFor_ = roomFor;
            legendRoom_ = 0;
        }
        layout_ = ActivityChartPainter(shown, font())
                      .layout(QRectF(rect()).adjusted(4, 2, -4, -2), legendRoom_);
        legendRoom_ = layout_->legendRoom;
    }
    return *layout_;
}

QSize ActivityChart::sizeHint() const {
    return {600, 160};
}

QSize ActivityChart::minimumSizeHint() const {
    return {200, 80};
}

// Besides dropping the layout and recolouring, this drops each pick that no longer fits. That
// covers a filter mark the tracker no longer holds, along with a pick equal to it, a range
// reaching past the new slot count, and a legend index past the new entry count.
void ActivityChart::countsChanged() {
    layout_.reset();
    colours_ = keyColours_.assign(counts());
    if (filtered_ && !tracker_.filterHoldsSlots(filtered_->first, filtered_->second)) {
        if (picked_ == filtered_) {
            picked_.reset();
        }
        filtered_.reset();
    }
    if (picked_ && std::max(picked_->first, picked_->second) >= counts().slotCount) {
        picked_.reset();
    }
    if (pickedEntry_ && *pickedEntry_ >= legendEntries()) {
        pickedEntry_.reset();
    }
    update();
    // Announces the change so screen readers re-read the names.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ActivityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // The bar range is drawn highlighted only while no legend entry is picked.
    chartPainter().paint(painter, chartLayout(), pickedEntry_ ? std::nullopt : picked_);
    // The dotted mark on the picked legend entry is checked against the layout's legend size
    // before it is drawn.
    if (hasFocus() && pickedEntry_ && *pickedEntry_ < chartLayout().legend.size()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(chartLayout().legend[*pickedEntry_].adjusted(-1, -1, 0, 0));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ActivityChart::resizeEvent(QResizeEvent* event) {
    layout_.reset();
    // The kept legend room was measured for the old size, so it is reset along with the layout.
    legendRoom_ = 0;
    QWidget::resizeEvent(event);
}

bool ActivityChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const ActivityChartLayout& shown = chartLayout();
        const auto slot = shown.slotAtX(help->pos().x());
        // A tooltip appears only over a bar with a positive total inside the plot. Either branch
        // returns true, so the event never reaches QWidget::event.
        if (slot && shown.plot.contains(help->pos()) && counts().slotTotal(*slot) > 0) {
            QToolTip::showText(help->globalPos(), barToolTip(counts(), *slot), this,
                               shown.bars[*slot].toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void ActivityChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const ActivityChartLayout& shown = chartLayout();
    // A legend click filters at once, with no drag. A bar click starts a one-slot pick that a drag
    // can widen. A click anywhere else does nothing.
    if (const auto entry = shown.legendAt(event->position())) {
        runHandler([this, key = *entry] { tracker_.filterKey(key); });
        return;
    }
    const auto slot = shown.slotAtX(event->position().x());
    if (slot && shown.plot.contains(event->position())) {
        pickedEntry_.reset();
        picked_ = std::pair{*slot, *slot};
        dragging_ = true;
        update();
    }
}

void ActivityChart::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !picked_) {
        return;
    }
    if (const auto slot = chartLayout().slotAtX(event->position().x())) {
        // Only the moving end follows the pointer. An x outside every slot leaves it where it was.
        picked_->second = *slot;
        update();
    }
}

void ActivityChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    // The filter is set only when the button is released.
    filterPicked();
}

void ActivityChart::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = counts().slotCount;
    // With no slots, every key passes on to QWidget.
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool widen = event->modifiers().testFlag(Qt::ShiftModifier);
    std::size_t current = picked_ ? picked_->second : 0;
    switch (event->key()) {
        case Qt::Key_Left:
            // With nothing picked yet, Left and Right keep current at 0, so the first press picks
            // slot 0.
            current = picked_ && current > 0 ? current - 1 : current;
            break;
        case Qt::Key_Right:
            current = picked_ && current + 1 < count ? current + 1 : current;
            break;
        case Qt::Key_Home:
            current = 0;
            break;
        case Qt::Key_End:
            current = count - 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // pickLegendEntry computes entries - 1, which needs at least one entry.
            if (legendEntries() == 0) {
                QWidget::keyPressEvent(event);
                return;
            }
            pickLegendEntry(event->key() == Qt::Key_Down ? 1 : -1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (pickedEntry_) {
                runHandler([this, entry = *pickedEntry_] { tracker_.filterKey(entry); });
            } else {
                filterPicked();
            }
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    pickedEntry_.reset();
    // Shift keeps the anchor, so a pick of (3, 3) followed by Shift+Right becomes (3, 4). Without
    // Shift both ends move together.
    picked_ = std::pair{widen && picked_ ? picked_->first : current, current};
    update();
    announcePicked();
}

void ActivityChart::pickLegendEntry(int step) {
    const std::size_t entries = legendEntries();
    if (!pickedEntry_) {
        // The first Down picks entry 0 and the first Up picks the last entry. After that the index
        // stops at either end.
        pickedEntry_ = step > 0 ? 0 : entries - 1;
    } else if (step > 0) {
        pickedEntry_ = std::min(*pickedEntry_ + 1, entries - 1);
    } else {
        pickedEntry_ = *pickedEntry_ > 0 ? *pickedEntry_ - 1 : 0;
    }
    update();
    announcePicked();
}

// Screen readers follow the picked bar or legend entry as the chart's focused child.
void ActivityChart::announcePicked() {
    if (!QAccessible::isActive()) {
        return;
    }
    const std::size_t child =
        pickedEntry_ ? counts().slotCount + *pickedEntry_ : (picked_ ? picked_->second : 0);
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(static_cast<int>(child));
    QAccessible::updateAccessibility(&focus);
}

void ActivityChart::focusOutEvent(QFocusEvent* event) {
    // Repaints so the focus marks drawn only while focused disappear.
    update();
    QWidget::focusOutEvent(event);
}

void ActivityChart::filterPicked() {
    if (!picked_) {
        return;
    }
    const std::size_t first = picked_->first;
    const std::size_t last = picked_->second;
    runHandler([this, first, last] {
        tracker_.filterSlots(first, last);
        // filtered_ is set only after filterSlots returns, so a throwing filter leaves the earlier
        // mark in place.
        filtered_ = std::pair{first, last};
    });
}

}  // namespace clavix
