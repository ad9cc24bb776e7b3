/*
 * Tests the loading splash TfrmLoading: a borderless, on-top window at 225/255 opacity, sized
 * exactly to its text label, placed centred over its owner when the owner is shown or in the work
 * area when not, and painted on screen by the time showPainted returns.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "ImageChecks.h"
#include "ShadowLabel.h"
#include "formLoading.h"

namespace clavix {
namespace {

TEST(TfrmLoading, isABorderlessSeeThroughSplashSizedToItsShadowedText) {
    QWidget owner;
    const TfrmLoading splash(&owner);

    // The splash shows itself on construction; no show call is made.
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(splash.windowOpacity(), 225.0 / 255.0, 0.005);

    const QLabel& label = *splash.RzLabel1();
    EXPECT_EQ(label.text(), " Loading.... ");
    EXPECT_EQ(label.font().pixelSize(), 85);
    EXPECT_EQ(label.pos(), QPoint(0, 0));
    const QFontMetrics metrics(label.font());
    // The label is the text's advance and line height with 5 pixels added to each, and the splash
    // takes the label's size.
    EXPECT_EQ(label.size(),
              QSize(metrics.horizontalAdvance(" Loading.... ") + 5, metrics.height() + 5));
    EXPECT_EQ(splash.size(), label.size());
}

TEST(TfrmLoading, placesItselfOverTheVisibleOwnerOrInTheWorkArea) {
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const QRect workArea = screen.availableGeometry();
    const QRect desktop = screen.virtualGeometry();
    struct Case {
        const char* name;
        bool ownerShown;
        QRect owner;
    };
    const std::vector<Case> cases = {
        {"over the owner", true, {200, 150, 734, 459}},
        {"over an owner smaller than the splash", true, {400, 400, 101, 51}},
        {"kept inside the desktop's left and top edges", true, {-900, -700, 734, 459}},
        {"in the work area while the owner is hidden", false, {200, 150, 734, 459}},
    };
    for (const Case& c : cases) {
        QWidget owner;
        owner.setGeometry(c.owner);
        if (c.ownerShown) {
            owner.show();
        }
        const TfrmLoading splash(&owner);
        const QSize size = splash.size();
        // A hidden owner has no place on screen to centre over, so the work area is used.
        const QRect around = c.ownerShown ? owner.frameGeometry() : workArea;
        // Halves rounded toward zero, as integer division does.
        const QPoint centred(around.left() + (around.width() - size.width()) / 2,
                             around.top() + (around.height() - size.height()) / 2);
        // A centre left of or above the desktop is moved to its edge; the owner at -900, -700
        // makes both coordinates negative. An owner of 101 by 51 is smaller than the splash, so
        // the centred splash starts left of and above the owner.
        const QPoint expected(std::max(centred.x(), desktop.left()),
                              std::max(centred.y(), desktop.top()));
        EXPECT_EQ(splash.pos(), expected) << c.name;
    }
}

TEST(TfrmLoading, isDrawnOnScreenBeforeShowPaintedReturns) {
    QWidget owner;
    TfrmLoading splash(&owner);
    splash.showPainted();

    // The window is read back from the screen, so this checks what is shown and not the widget's
    // own drawing.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(splash.winId()).toImage();
    // The background and the text: more than one colour on screen.
    EXPECT_TRUE(testing::isNotBlank(shown));
}

}  // namespace
}  // namespace clavix
