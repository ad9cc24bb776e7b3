#include "ActivityChart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <map>

#include "ActivityTracker.h"
#include "ErrorBox.h"

namespace clavix {

namespace {

// One bar: painted by the chart, so it has no widget of its own.
class ActivityBarAccessible : public QAccessibleInterface {
public:
    ActivityBarAccessible(ActivityChart* chart, std::size_t slot) : chart_(chart), slot_(slot) {}

    bool isValid() const override {
        return chart_ != nullptr && slot_ < chart_->counts().slotCount;
    }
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
        if (t == QAccessible::Name) {
            return barText(chart_->counts(), slot_);
        }
        if (t == QAccessible::Description) {
            return barToolTip(chart_->counts(), slot_);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || slot_ >= chart_->chartLayout().bars.size()) {
            return {};
        }
        const QRect bar = chart_->chartLayout().bars[slot_].toAlignedRect();
        return {chart_->mapToGlobal(bar.topLeft()), bar.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        const auto picked = isValid() ? chart_->pickedRange() : std::nullopt;
        state.selected = picked && std::min(picked->first, picked->second) <= slot_ &&
                         slot_ <= std::max(picked->first, picked->second);
        state.selectable = true;
        return state;
    }

private:
    QPointer<ActivityChart> chart_;
    std::size_t slot_;
};

class ActivityChartAccessible : public QAccessibleWidget {
public:
    explicit ActivityChartAccessible(ActivityChart* chart)
        : QAccessibleWidget(chart, QAccessible::Chart) {}
    ~ActivityChartAccessible() override {
        for (const auto& [slot, id] : bars_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(chart()->counts().slotCount); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        const auto slot = static_cast<std::size_t>(index);
        auto found = bars_.find(slot);
        if (found == bars_.end()) {
            // Registered, the cache owns it; it goes with this interface.
            auto* bar = new ActivityBarAccessible(chart(), slot);
            found = bars_.emplace(slot, QAccessible::registerAccessibleInterface(bar)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [slot, id] : bars_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return slot < chart()->counts().slotCount ? static_cast<int>(slot) : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = chart()->mapFromGlobal(QPoint(x, y));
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
            return ActivityChart::tr("Presses per %1 minutes; Enter filters the picked bars")
                .arg(chart()->counts().slotMinutes);
        }
        return QAccessibleWidget::text(t);
    }

private:
    ActivityChart* chart() const { return static_cast<ActivityChart*>(widget()); }

    mutable std::map<std::size_t, QAccessible::Id> bars_;
};

QAccessibleInterface* activityChartAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("clavix::ActivityChart") && object->isWidgetType()) {
        return new ActivityChartAccessible(static_cast<ActivityChart*>(object));
    }
    return nullptr;
}

}  // namespace

ActivityChart::ActivityChart(ActivityTracker& tracker, QWidget* parent)
    : QWidget(parent), tracker_(tracker) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(activityChartAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("activityChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&tracker_, &ActivityTracker::countsChanged, this, &ActivityChart::countsChanged);
}

const ActivityCounts& ActivityChart::counts() const {
    return tracker_.counts();
}

const ActivityChartLayout& ActivityChart::chartLayout() const {
    if (!layout_) {
        layout_ =
            ActivityChartPainter(counts(), font()).layout(QRectF(rect()).adjusted(4, 2, -4, -2));
    }
    return *layout_;
}

QSize ActivityChart::sizeHint() const {
    return {600, 160};
}

QSize ActivityChart::minimumSizeHint() const {
    return {200, 80};
}

void ActivityChart::countsChanged() {
    layout_.reset();
    if (picked_ && std::max(picked_->first, picked_->second) >= counts().slotCount) {
        picked_.reset();
    }
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ActivityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    ActivityChartPainter(counts(), font()).paint(painter, chartLayout(), picked_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ActivityChart::resizeEvent(QResizeEvent* event) {
    layout_.reset();
    QWidget::resizeEvent(event);
}

bool ActivityChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const ActivityChartLayout& shown = chartLayout();
        const auto slot = shown.slotAtX(help->pos().x());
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
    if (const auto entry = shown.legendAt(event->position())) {
        runHandler([this, key = *entry] { tracker_.filterKey(key); });
        return;
    }
    const auto slot = shown.slotAtX(event->position().x());
    if (slot && shown.plot.contains(event->position())) {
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
        picked_->second = *slot;
        update();
    }
}

void ActivityChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    filterPicked();
}

void ActivityChart::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = counts().slotCount;
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool widen = event->modifiers().testFlag(Qt::ShiftModifier);
    std::size_t current = picked_ ? picked_->second : 0;
    switch (event->key()) {
        case Qt::Key_Left:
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
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            filterPicked();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    picked_ = std::pair{widen && picked_ ? picked_->first : current, current};
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(static_cast<int>(current));
        QAccessible::updateAccessibility(&focus);
    }
}

void ActivityChart::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void ActivityChart::filterPicked() {
    if (!picked_) {
        return;
    }
    const std::size_t first = picked_->first;
    const std::size_t last = picked_->second;
    runHandler([this, first, last] { tracker_.filterSlots(first, last); });
}

}  // namespace clavix
