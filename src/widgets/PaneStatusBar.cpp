#include "PaneStatusBar.h"

namespace clavix {

PaneStatusBar::PaneStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

void PaneStatusBar::addPane(QWidget* pane) {
    pane->setParent(this);
    panes_.push_back(pane);
    placePanes();
    pane->show();
}

void PaneStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placePanes();
}

void PaneStatusBar::placePanes() {
    int left = 0;
    for (QWidget* pane : panes_) {
        pane->setGeometry(left, 0, pane->width(), height());
        left += pane->width();
    }
}

}  // namespace clavix
