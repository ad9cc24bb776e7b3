#pragma once

#include <QStatusBar>
#include <vector>

namespace clavix {

// A status bar whose panes stand side by side from its left edge, each at its fixed width and
// the bar's full height, with no gap: a desktop status bar of fixed-width panes. QStatusBar
// itself indents its items and spaces them apart. The size grip stays at the right end.
class PaneStatusBar : public QStatusBar {
public:
    explicit PaneStatusBar(QWidget* parent = nullptr);

    // The pane goes after the last one; the bar takes it as a child.
    void addPane(QWidget* pane);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanes();

    std::vector<QWidget*> panes_;
};

}  // namespace clavix
