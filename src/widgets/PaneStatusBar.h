#pragma once

#include <QStatusBar>
#include <vector>

namespace clavix {

// A status bar whose panes stand side by side from its left edge, each at its fixed width and
// the bar's full height, with no gap: a desktop status bar of fixed-width panes. QStatusBar
// itself indents its items and spaces them apart. Trailing widgets stand at their preferred
// widths at the right end, before the size grip, in the order added; a hidden one takes no
// room. The middle widget takes what lies between the panes and the trailing widgets.
class PaneStatusBar : public QStatusBar {
public:
    explicit PaneStatusBar(QWidget* parent = nullptr);

    // The pane goes after the last one; the bar takes it as a child.
    void addPane(QWidget* pane);
    // The widget goes right of the trailing ones added before; the bar takes it as a child.
    void addTrailing(QWidget* widget);
    void setMiddle(QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanes();

    std::vector<QWidget*> panes_;
    std::vector<QWidget*> trailing_;
    QWidget* middle_ = nullptr;
};

}  // namespace clavix
