#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ActivityChart.h"
#include "ActivityPane.h"
#include "ActivityTracker.h"
#include "AppFixture.h"
#include "ElidedLabel.h"
#include "FilterPanel.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"

namespace clavix {
namespace {

using testing::PosSession;
using testing::PressRecord;

PressRecord pressAt(const std::string& time, const std::string& employee) {
    PressRecord press;
    press.time = time;
    press.employee = employee;
    return press;
}

// Presses in three five-minute slots from 11:00 by two employees, and one without a time.
std::vector<PressRecord> morning() {
    return {pressAt("11:00:00", "1"), pressAt("11:01:00", "1"), pressAt("11:06:00", "2"),
            pressAt("11:12:00", "1"), pressAt("11:14:59", "2"), pressAt("", "1")};
}

class ActivityPaneTest : public testing::ViewerTest {
protected:
    ActivityPaneTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        testing::writeEmployees(dataFolder.path() / "EMPLOYEE.DBF",
                                {{"1", "Ann Lee"}, {"2", "Bo Chen"}});
        pos = std::make_unique<PosSession>(dataFolder / "BTN00001.DBF", morning());
    }
    ~ActivityPaneTest() override { QLocale::setDefault(savedLocale); }

    void startShown() {
        start();
        viewer->resize(900, 600);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        QTest::keyClick(viewer.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(pane().isVisible());
        // The splitter lays the pane out on the next round of the event loop.
        QCoreApplication::processEvents();
        ASSERT_GT(chart().height(), 60);
    }

    ActivityPane& pane() const { return *viewer->activityPane(); }
    ActivityChart& chart() const { return *pane().chart(); }
    LogGridEngine& engine() const { return *viewer->gridBTNLog()->engine(); }
    QString panelText() const {
        return viewer->gridBTNLog()->filterPanel()->descriptionLabel()->text();
    }
    QPoint barCentre(std::size_t slot) const {
        return chart().chartLayout().bars.at(slot).center().toPoint();
    }

    const QLocale savedLocale;
    std::unique_ptr<PosSession> pos;
};

TEST_F(ActivityPaneTest, ctrlShiftAShowsAndHidesThePaneBelowTheGrid) {
    start();
    EXPECT_FALSE(viewer->chkActivity()->isChecked());
    EXPECT_EQ(viewer->chkActivity()->text(), "&Activity");
    EXPECT_EQ(viewer->activityPane(), nullptr);

    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    const int gridHeight = viewer->gridBTNLog()->height();
    QTest::keyClick(viewer.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(viewer->chkActivity()->isChecked());
    ASSERT_NE(viewer->activityPane(), nullptr);
    EXPECT_TRUE(pane().isVisible());
    EXPECT_EQ(viewer->splitter()->widget(0), viewer->gridBTNLog());
    EXPECT_EQ(viewer->splitter()->widget(1), &pane());
    QCoreApplication::processEvents();
    // The pane takes a third of what the grid had.
    EXPECT_NEAR(pane().height(), gridHeight / 3, 8);
    EXPECT_EQ(chart().counts().slotCount, 3u);
    EXPECT_EQ(chart().counts().chartedTotal(), 5u);
    EXPECT_EQ(pane().note()->text(), "5 presses in 5-minute slots; 1 without a time");

    QTest::keyClick(viewer.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(viewer->chkActivity()->isChecked());
    EXPECT_FALSE(pane().isVisible());
    EXPECT_FALSE(pane().tracker().isActive());
}

TEST_F(ActivityPaneTest, aClickedBarOrADraggedRangeFiltersTheTimeColumn) {
    startShown();
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, barCentre(1));
    EXPECT_EQ(panelText(), "(Time between 11:05 and 11:09:59)");
    EXPECT_EQ(engine().passingRecordCount(), 1u);
    EXPECT_EQ(engine().recentFilters().at(0), engine().criteria().root);
    // The axis stays: the other bars are empty now.
    EXPECT_EQ(chart().counts().slotCount, 3u);
    EXPECT_EQ(chart().counts().slotTotal(0), 0u);

    QTest::mousePress(&chart(), Qt::LeftButton, {}, barCentre(2));
    QMouseEvent move(QEvent::MouseMove, barCentre(0), chart().mapToGlobal(barCentre(0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart(), &move);
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, barCentre(0));
    // The column's condition is replaced, as its list would replace it.
    EXPECT_EQ(panelText(), "(Time between 11:00 and 11:14:59)");
    EXPECT_EQ(engine().passingRecordCount(), 5u);
}

TEST_F(ActivityPaneTest, theKeyboardPicksBarsAndEnterFilters) {
    startShown();
    chart().setFocus();
    QTest::keyClick(&chart(), Qt::Key_Right);
    QTest::keyClick(&chart(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&chart(), Qt::Key_Return);
    EXPECT_EQ(panelText(), "(Time between 11:00 and 11:09:59)");
}

TEST_F(ActivityPaneTest, aLegendEntryFiltersItsKey) {
    startShown();
    pane().stackList()->setCurrentIndex(pane().stackList()->findText("Employee Name"));
    emit pane().stackList()->activated(pane().stackList()->currentIndex());
    ASSERT_EQ(chart().counts().keys.size(), 2u);
    EXPECT_EQ(chart().counts().keys[1].text, "Bo Chen");
    ASSERT_EQ(chart().chartLayout().legend.size(), 2u);

    QTest::mouseClick(&chart(), Qt::LeftButton, {},
                      chart().chartLayout().legend[1].center().toPoint());
    EXPECT_EQ(panelText(), "(Employee Name = Bo Chen)");
    EXPECT_EQ(chart().counts().chartedTotal(), 2u);
    EXPECT_NE(barToolTip(chart().counts(), 1).indexOf("Bo Chen: 1"), -1);

    // A bar's breakdown names a number key as the legend does, not as a bare number.
    pane().stackList()->setCurrentIndex(pane().stackList()->findText("Station"));
    emit pane().stackList()->activated(pane().stackList()->currentIndex());
    EXPECT_NE(barToolTip(chart().counts(), 1).indexOf("\nStation "), -1);
}

TEST_F(ActivityPaneTest, followsAppendedPressesAndTheSlotWidth) {
    startShown();
    viewer->chkFollow()->setChecked(true);
    ASSERT_TRUE(viewer->isFollowing());
    pos->append(pressAt("11:16:00", "2"));
    pos->append(pressAt("11:17:00", "2"));
    viewer->session().followRound();
    EXPECT_EQ(chart().counts().slotCount, 4u);
    EXPECT_EQ(chart().counts().slotTotal(3), 2u);

    pane().slotList()->setCurrentIndex(pane().slotList()->findData(15));
    emit pane().slotList()->activated(pane().slotList()->currentIndex());
    EXPECT_EQ(chart().counts().slotMinutes, 15);
    EXPECT_EQ(chart().counts().slotCount, 2u);
}

TEST_F(ActivityPaneTest, aKeyKeepsItsColourWhenTheFilterChangesItsRank) {
    startShown();
    pane().stackList()->setCurrentIndex(pane().stackList()->findText("Employee Name"));
    emit pane().stackList()->activated(pane().stackList()->currentIndex());
    ASSERT_EQ(chart().counts().keys[1].text, "Bo Chen");
    const QColor boChen = chart().colourOf(1);
    EXPECT_NE(boChen, chart().colourOf(0));

    QTest::mouseClick(&chart(), Qt::LeftButton, {},
                      chart().chartLayout().legend[1].center().toPoint());
    ASSERT_EQ(chart().counts().keys.size(), 1u);
    EXPECT_EQ(chart().colourOf(0), boChen);
}

TEST_F(ActivityPaneTest, theLegendIsReachedByKeyboardAndReadAfterTheBars) {
    startShown();
    pane().stackList()->setCurrentIndex(pane().stackList()->findText("Employee Name"));
    emit pane().stackList()->activated(pane().stackList()->currentIndex());
    ASSERT_EQ(chart().counts().keys.size(), 2u);

    QAccessibleInterface* chartInterface = QAccessible::queryAccessibleInterface(&chart());
    ASSERT_EQ(chartInterface->childCount(), 3 + 2);
    EXPECT_EQ(chartInterface->child(4)->text(QAccessible::Name), "Bo Chen (2)");

    chart().setFocus();
    QTest::keyClick(&chart(), Qt::Key_Down);
    QTest::keyClick(&chart(), Qt::Key_Down);
    EXPECT_EQ(chart().pickedLegendEntry(), std::optional<std::size_t>(1));
    EXPECT_TRUE(chartInterface->child(4)->state().selected);
    QTest::keyClick(&chart(), Qt::Key_Return);
    EXPECT_EQ(panelText(), "(Employee Name = Bo Chen)");

    // Back to the bars: Left or Right leaves the legend.
    QTest::keyClick(&chart(), Qt::Key_Right);
    EXPECT_EQ(chart().pickedLegendEntry(), std::nullopt);
    EXPECT_TRUE(chart().pickedRange().has_value());

    // The lists above the chart come before it in the Tab order.
    EXPECT_EQ(pane().slotList()->nextInFocusChain(), pane().stackList());
    EXPECT_EQ(pane().stackList()->nextInFocusChain(), &chart());
}

TEST_F(ActivityPaneTest, barsKeepTheirPlaceWhenAFilterChangesTheScalesLabels) {
    for (int i = 0; i < 10; ++i) {
        pos->append(pressAt("11:02:00", "1"));
    }
    startShown();
    ASSERT_EQ(chart().counts().slotTotal(0), 12u);
    ASSERT_EQ(chart().chartLayout().scaleMax, 15.0);
    const std::vector<QRectF> before = chart().chartLayout().bars;

    QTest::mouseClick(&chart(), Qt::LeftButton, {}, barCentre(1));
    ASSERT_EQ(panelText(), "(Time between 11:05 and 11:09:59)");
    // The scale's top reads "1" now, where it read "15".
    ASSERT_EQ(chart().chartLayout().scaleMax, 1.0);
    EXPECT_EQ(chart().chartLayout().bars, before);

    // A press where a bar was seen picks that bar, and the keyboard goes on from it.
    QTest::mousePress(&chart(), Qt::LeftButton, {}, before[2].center().toPoint());
    EXPECT_EQ(chart().pickedRange(), std::pair(std::size_t{2}, std::size_t{2}));
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, before[2].center().toPoint());
    EXPECT_EQ(panelText(), "(Time between 11:10 and 11:14:59)");
    EXPECT_EQ(chart().chartLayout().bars, before);
    chart().setFocus();
    QTest::keyClick(&chart(), Qt::Key_Left);
    QTest::keyClick(&chart(), Qt::Key_Return);
    EXPECT_EQ(panelText(), "(Time between 11:05 and 11:09:59)");
    EXPECT_EQ(chart().chartLayout().bars, before);
}

TEST_F(ActivityPaneTest, thePickedRangeIsMarkedOnlyWhileTheFilterHoldsIt) {
    startShown();
    FilterPanel& panel = *viewer->gridBTNLog()->filterPanel();
    const auto picked = [](std::size_t first, std::size_t last) {
        return std::optional(std::pair(first, last));
    };
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, barCentre(1));
    EXPECT_EQ(chart().pickedRange(), picked(1, 1));
    // A key added to the filter leaves the range in it.
    engine().checkColumnValues(kEmpName, {Value::text("Ann Lee")});
    ASSERT_EQ(panelText(), "(Time between 11:05 and 11:09:59) and (Employee Name = Ann Lee)");
    EXPECT_EQ(chart().pickedRange(), picked(1, 1));

    QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
    ASSERT_TRUE(engine().criteria().isEmpty());
    EXPECT_EQ(chart().pickedRange(), std::nullopt);

    // By keyboard: the range goes when the filter is switched off, or the Time column's
    // condition is replaced by its list.
    chart().setFocus();
    QTest::keyClick(&chart(), Qt::Key_Right);
    QTest::keyClick(&chart(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&chart(), Qt::Key_Return);
    ASSERT_EQ(panelText(), "(Time between 11:00 and 11:09:59)");
    EXPECT_EQ(chart().pickedRange(), picked(0, 1));
    panel.activeBox()->click();
    ASSERT_FALSE(engine().criteria().active);
    EXPECT_EQ(chart().pickedRange(), std::nullopt);
    QTest::keyClick(&chart(), Qt::Key_Right);
    EXPECT_EQ(chart().pickedRange(), picked(0, 0));
    QTest::keyClick(&chart(), Qt::Key_Return);
    EXPECT_EQ(chart().pickedRange(), picked(0, 0));
    engine().checkColumnAll(kTime);
    EXPECT_EQ(chart().pickedRange(), std::nullopt);
}

TEST_F(ActivityPaneTest, otherInTheLegendFiltersEveryKeyButTheNamedOnes) {
    // Stations 21 to 32 press 6 to 17 times, after station 1's five timed presses.
    for (int station = 21; station <= 32; ++station) {
        for (int i = 0; i < station - 15; ++i) {
            PressRecord press = pressAt("11:03:00", "1");
            press.station = std::to_string(station);
            pos->append(press);
        }
    }
    startShown();
    pane().stackList()->setCurrentIndex(pane().stackList()->findText("Station"));
    emit pane().stackList()->activated(pane().stackList()->currentIndex());
    ASSERT_EQ(chart().legendEntries(), 11u);
    ASSERT_EQ(chart().counts().otherTotal, 18u);
    const std::vector<QRectF> bars = chart().chartLayout().bars;
    const char* notNamed = "(Station not in (32, 31, 30, 29, 28, 27, 26, 25, 24, 23))";

    QTest::mouseClick(&chart(), Qt::LeftButton, {},
                      chart().chartLayout().legend.at(10).center().toPoint());
    EXPECT_EQ(panelText(), notNamed);
    EXPECT_EQ(engine().recentFilters().at(0), engine().criteria().root);
    // The stations that were "Other" are named now.
    EXPECT_EQ(chart().counts().chartedTotal(), 18u);
    EXPECT_EQ(chart().legendEntries(), 3u);
    // The shorter legend leaves its room, so the bars keep their place.
    EXPECT_EQ(chart().chartLayout().bars, bars);

    engine().clearFilter();
    ASSERT_EQ(chart().legendEntries(), 11u);
    chart().setFocus();
    QTest::keyClick(&chart(), Qt::Key_Up);
    EXPECT_EQ(chart().pickedLegendEntry(), std::optional<std::size_t>(10));
    QTest::keyClick(&chart(), Qt::Key_Return);
    EXPECT_EQ(panelText(), notNamed);
}

TEST_F(ActivityPaneTest, screenReadersReadTheChartAndEachBar) {
    startShown();
    QAccessibleInterface* chartInterface = QAccessible::queryAccessibleInterface(&chart());
    ASSERT_NE(chartInterface, nullptr);
    EXPECT_EQ(chartInterface->role(), QAccessible::Chart);
    EXPECT_EQ(chartInterface->text(QAccessible::Name), "Activity");
    ASSERT_EQ(chartInterface->childCount(), 3);
    QAccessibleInterface* bar = chartInterface->child(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), QString::fromUtf8("11:00 AM–11:05 AM, 2 presses"));
    EXPECT_EQ(chartInterface->indexOfChild(bar), 0);
    EXPECT_EQ(chartInterface->child(2)->text(QAccessible::Name),
              QString::fromUtf8("11:10 AM–11:15 AM, 2 presses"));
}

}  // namespace
}  // namespace clavix
