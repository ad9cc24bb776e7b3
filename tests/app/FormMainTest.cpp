/*
 * Tests the main window TfrmMain without loading data: the declared geometry of the grid, bottom
 * panel and status bar, the links screen readers follow, placement inside the work area, a bottom
 * strip where no control covers another, fixed pane widths, the Print icon, tab order and the
 * grid's columns. Most tests lay the window out without showing it. The helpers turn widget
 * geometry into window coordinates and walk the focus chain.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolButton>

#include "AppFixture.h"
#include "FilterPanel.h"
#include "LogGrid.h"
#include "LogGridView.h"
#include "PaneStatusBar.h"
#include "PickList.h"

namespace clavix {
namespace {

int rightEdge(const QWidget& label) {
    // QRect's right() is the last pixel column inside, so one is added: a label at x 10, 54 wide,
    // has right() 63 and returns 64.
    return label.geometry().right() + 1;
}

// Lays the window out as showing it would, without showing it (which would run FormShow).
void layOut(TfrmMain& frmMain) {
    // The outer layout is activated before the central one so the inner widgets are placed within
    // their final parent size.
    frmMain.layout()->activate();
    frmMain.centralWidget()->layout()->activate();
}

// A widget's rectangle in the window's client coordinates.
QRect inWindow(const QWidget& widget, const QWidget& window) {
    // mapTo adds up the offsets of every parent between the widget and the window.
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The controls that the tab key visits, in order, from the grid on.
std::vector<const QWidget*> tabOrder(const TfrmMain& frmMain) {
    const QWidget* start = frmMain.gridBTNLog()->viewBTNLog();
    std::vector<const QWidget*> order{start};
    // The focus chain is a ring, so the walk stops when it comes back to the grid.
    for (const QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        // Widgets that forward focus to a proxy are skipped, so each control appears once.
        if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr) {
            order.push_back(w);
        }
    }
    return order;
}

TEST(TfrmMain, isLaidOutAsDeclared) {
    TfrmMain frmMain;
    layOut(frmMain);

    EXPECT_EQ(frmMain.windowTitle(), "Advanced Clavix - v1.1");
    EXPECT_EQ(frmMain.font().family(), "Tahoma");
    EXPECT_EQ(frmMain.font().pointSize(), 8);
    EXPECT_EQ(frmMain.size(), QSize(734, 459));
    // The grid's 408, the panel's 32 and the status bar's 19 add up to the window's 459.
    EXPECT_EQ(inWindow(*frmMain.gridBTNLog(), frmMain), QRect(0, 0, 734, 408));
    EXPECT_EQ(inWindow(*frmMain.RzPanel1(), frmMain), QRect(0, 408, 734, 32));
    EXPECT_EQ(inWindow(*frmMain.RzStatusBar1(), frmMain), QRect(0, 440, 734, 19));

    EXPECT_EQ(frmMain.RzLabel1()->text(), "Session No:");
    EXPECT_EQ(rightEdge(*frmMain.RzLabel1()), 64);
    EXPECT_EQ(frmMain.comboLogFiles()->geometry(), QRect(70, 6, 81, 21));
    EXPECT_EQ(frmMain.RzBitBtn1()->text(), "Print");
    EXPECT_EQ(frmMain.RzBitBtn1()->geometry(), QRect(168, 3, 75, 25));
    EXPECT_EQ(frmMain.lblLocation()->text(), "Location:");
    EXPECT_EQ(rightEdge(*frmMain.lblLocation()), 336);
    EXPECT_EQ(frmMain.comboLocations()->geometry(), QRect(342, 6, 179, 21));

    const QLabel* panes[] = {frmMain.spSession(), frmMain.spRecCount(), frmMain.spRecCountGrid()};
    for (int i = 0; i < 3; ++i) {
        // The three panes sit side by side, each 100 wide, at x 0, 100 and 200.
        EXPECT_EQ(panes[i]->geometry(), QRect(100 * i, 0, 100, 19)) << i;
        EXPECT_EQ(panes[i]->text(), "") << i;
    }
    EXPECT_NE(frmMain.RzStatusBar1()->findChild<QSizeGrip*>(), nullptr);
}

// Screen readers find a main window, a real status bar, and each selector named by its label.
TEST(TfrmMain, isAMainWindowWithAStatusBarAndLabelledSelectors) {
    const TfrmMain frmMain;
    EXPECT_EQ(frmMain.statusBar(), frmMain.RzStatusBar1());
    EXPECT_EQ(frmMain.spSession()->parentWidget(), frmMain.RzStatusBar1());
    EXPECT_EQ(frmMain.RzLabel1()->buddy(), frmMain.comboLogFiles());
    EXPECT_EQ(frmMain.lblLocation()->buddy(), frmMain.comboLocations());
}

TEST(TfrmMain, placementKeepsTheWindowInsideTheWorkArea) {
    struct Case {
        QRect outer;
        QRect workArea;
        QRect placed;
    };
    const Case cases[] = {
        // Centred in a large work area.
        {{0, 0, 742, 490}, {0, 0, 1280, 1024}, {269, 267, 742, 490}},
        // At twice the scale on a 1280-wide screen: as large as the work area, not larger.
        {{0, 0, 1484, 980}, {0, 0, 1280, 1000}, {0, 10, 1280, 980}},
        // A work area that does not start at the origin (a panel at the top or left).
        {{0, 0, 800, 700}, {64, 32, 700, 600}, {64, 32, 700, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placedInWorkArea(c.outer, c.workArea), c.placed) << c.outer.width();
    }
}

// At the declared size, with the location controls in view as in a head office, every control
// of the two bottom strips lies inside the window, none over another, so the mouse reaches each.
TEST(TfrmMain, everyBottomControlFitsTheDeclaredWindow) {
    TfrmMain frmMain;
    // A long date gives the date label a realistic width to fit among the other controls.
    frmMain.lblSessionDate()->setText("Wed 28 Sep 2026");
    layOut(frmMain);
    // A hidden window's widgets get their resize events only when shown.
    QResizeEvent resized(frmMain.paneStatusBar()->size(), QSize());
    // The status bar places its panes on resize, which a hidden window does not get, so the event
    // is sent by hand.
    QApplication::sendEvent(frmMain.paneStatusBar(), &resized);
    const std::vector<const QWidget*> controls = {
        frmMain.RzLabel1(),       frmMain.comboLogFiles(),  frmMain.RzBitBtn1(),
        frmMain.lblLocation(),    frmMain.comboLocations(), frmMain.lblSessionDate(),
        frmMain.btnSessionSet(),  frmMain.spSession(),      frmMain.spRecCount(),
        frmMain.spRecCountGrid(), frmMain.chkFollow(),      frmMain.chkActivity(),
        frmMain.chkSummary()};
    const QRect window(QPoint(0, 0), frmMain.size());
    std::vector<QRect> placed;
    for (const QWidget* control : controls) {
        const QRect rect = inWindow(*control, frmMain);
        EXPECT_TRUE(window.contains(rect)) << control->objectName().toStdString();
        // Each control must get at least nine tenths of the width it asks for, by integer
        // division: a hint of 75 needs 67.
        EXPECT_GE(rect.width(), control->sizeHint().width() * 9 / 10)
            << control->objectName().toStdString();
        // Each control is checked against every one placed before it, so every pair is compared
        // once.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_FALSE(placed[i].intersects(rect))
                << control->objectName().toStdString() << " over "
                << controls[i]->objectName().toStdString();
        }
        placed.push_back(rect);
    }
}

TEST(TfrmMain, panesKeepTheirWidthWhateverTheirText) {
    TfrmMain frmMain;
    frmMain.spSession()->setText("Session No. 1234567890123456789012345678901234567890");
    layOut(frmMain);
    // Text far longer than the pane neither widens it nor pushes the next pane from x 100.
    EXPECT_EQ(frmMain.spSession()->width(), 100);
    EXPECT_EQ(frmMain.spRecCount()->x(), 100);
}

TEST(TfrmMain, printButtonHasANormalAndAGreyedPrinterPicture) {
    const TfrmMain frmMain;
    const QIcon icon = frmMain.RzBitBtn1()->icon();
    EXPECT_EQ(frmMain.RzBitBtn1()->iconSize(), QSize(16, 16));
    const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
    const QImage greyed = icon.pixmap(16, 16, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    ASSERT_EQ(greyed.size(), QSize(16, 16));
    EXPECT_NE(normal, greyed);
    // In a grey every channel is equal; the disabled picture is checked for red matching blue at
    // each of its 256 pixels.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor grey = greyed.pixelColor(x, y);
            EXPECT_EQ(grey.red(), grey.blue()) << x << "," << y;
        }
    }
}

TEST(TfrmMain, tabOrderRunsFromTheGridThroughThePanel) {
    const TfrmMain frmMain;
    const FilterPanel& panel = *frmMain.gridBTNLog()->filterPanel();
    const std::vector<const QWidget*> expected = {frmMain.gridBTNLog()->viewBTNLog(),
                                                  panel.closeButton(),
                                                  panel.activeBox(),
                                                  panel.recentButton(),
                                                  panel.customizeButton(),
                                                  frmMain.comboLogFiles(),
                                                  frmMain.RzBitBtn1(),
                                                  frmMain.comboLocations(),
                                                  frmMain.btnSessionSet(),
                                                  frmMain.btnSkipped(),
                                                  frmMain.chkFollow(),
                                                  frmMain.chkActivity(),
                                                  frmMain.chkSummary()};
    EXPECT_EQ(tabOrder(frmMain), expected);
}

TEST(TfrmMain, gridShowsTheElevenColumnsInOrderMovableAndSizable) {
    const TfrmMain frmMain;
    const LogGridView& view = *frmMain.gridBTNLog()->viewBTNLog();
    const QHeaderView& header = *view.horizontalHeader();
    QStringList captions;
    // logicalIndex maps each visual place to its column, so the captions come out in the order
    // shown.
    for (int i = 0; i < header.count(); ++i) {
        captions << view.model()->headerData(header.logicalIndex(i), Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions,
              QStringList({"Date", "Time", "POS Prompt", "Button Pressed", "Order No.", "Emp No.",
                           "Employee Name", "Station", "POS Mode", "Area", "Trans #"}));
    EXPECT_TRUE(header.sectionsMovable());
    EXPECT_EQ(header.sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

}  // namespace
}  // namespace clavix
