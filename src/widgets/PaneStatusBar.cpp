/*
 * Places the status bar's children by hand instead of through QStatusBar's layout: panes from the
 * left at their current widths, trailing widgets from the right edge less the size grip, and the
 * middle widget in the gap. placePanes recomputes every geometry. It runs on each add, on resize,
 * and when a trailing widget shows, hides or asks for a new layout.
 */
#include "PaneStatusBar.h"

#include <QEvent>
#include <QSizeGrip>
#include <algorithm>

namespace clavix {

namespace {

// Room kept at the right end for the size grip.
int gripWidth(const QStatusBar& bar) {
    // Zero when the grip is off or not found, so the trailing widgets then reach the bar's right
    // edge.
    const auto* grip = bar.findChild<QSizeGrip*>();
    return bar.isSizeGripEnabled() && grip != nullptr ? grip->sizeHint().width() : 0;
}

}  // namespace

PaneStatusBar::PaneStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

void PaneStatusBar::addPane(QWidget* pane) {
    // The pane's width must already be set, because the bar only sets its position and its height.
    pane->setParent(this);
    panes_.push_back(pane);
    placePanes();
    pane->show();
}

void PaneStatusBar::addTrailing(QWidget* widget) {
    widget->setParent(this);
    trailing_.push_back(widget);
    // Trailing widgets are watched so that a show, a hide or a size-hint change moves them again.
    widget->installEventFilter(this);
    widget->show();
    placePanes();
}

void PaneStatusBar::setMiddle(QWidget* widget) {
    middle_ = widget;
    placePanes();
}

void PaneStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placePanes();
}

bool PaneStatusBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::LayoutRequest:
            placePanes();
            break;
        default:
            break;
    }
    return QStatusBar::eventFilter(watched, event);
}

void PaneStatusBar::placePanes() {
    int left = 0;
    for (QWidget* pane : panes_) {
        pane->setGeometry(left, 0, pane->width(), height());
        left += pane->width();
    }
    int right = width() - gripWidth(*this);
    // Walks from the last added widget so that it ends rightmost: with width 400, grip 16 and
    // hints 60 then 80, the second sits at 304 to 384 and the first at 244 to 304.
    for (auto widget = trailing_.rbegin(); widget != trailing_.rend(); ++widget) {
        if ((*widget)->isHidden()) {
            continue;
        }
        const int widgetWidth = (*widget)->sizeHint().width();
        right -= widgetWidth;
        (*widget)->setGeometry(right, 0, widgetWidth, height());
    }
    if (middle_ != nullptr) {
        // The middle widget gets whatever is left, and a width of 0 rather than a negative one
        // when the two sides meet.
        middle_->setGeometry(left, 0, std::max(0, right - left), height());
    }
}

}  // namespace clavix
