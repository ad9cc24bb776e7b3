#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "FilterPanel.h"
#include "KeyboardMenus.h"
#include "LogGrid.h"
#include "LogGridView.h"

namespace clavix {
namespace {

using testing::presses;
using testing::writeEmployees;
using testing::writeSession;

class DeskKeyboardTest : public testing::ViewerTest {
protected:
    DeskKeyboardTest() {
        KeyboardMenus::install();
        writeEmployees(dataFolder / "EMPLOYEE.DBF");
        writeSession(dataFolder / "BTN00001.DBF", presses(3));
        writeSession(dataFolder / "BTN00002.DBF", presses(4));
        start();
        viewer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
    }

    LogGridView* view() const { return viewer->gridBTNLog()->viewBTNLog(); }

    // The menu that comes up on the key, and its active command, closed again.
    QString activeAfter(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QString active = QStringLiteral("<no menu>");
        QTimer::singleShot(0, [&active] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                active = menu->activeAction() != nullptr ? menu->activeAction()->text()
                                                         : QStringLiteral("<none>");
                menu->close();
            }
        });
        QTest::keyClick(target, key, modifiers);
        QTest::qWait(20);
        return active;
    }
};

TEST_F(DeskKeyboardTest, ctrlShiftALeavesTheFocusWhereItWas) {
    view()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view());
    QTest::keyClick(viewer.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(viewer->chkActivity()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), view());
    // The next Up moves in the rows, and loads no other session.
    QTest::keyClick(view(), Qt::Key_Up);
    EXPECT_EQ(viewer->comboLogFiles()->text(), "2");
}

TEST_F(DeskKeyboardTest, aMenuOpenedByKeyHasItsFirstEnabledCommandActive) {
    view()->setFocus();
    EXPECT_EQ(activeAfter(view(), Qt::Key_F10, Qt::ShiftModifier), "&Group By This Column");
    EXPECT_EQ(activeAfter(view(), Qt::Key_Menu, Qt::NoModifier), "&Group By This Column");
}

TEST_F(DeskKeyboardTest, theFilterPanelIsANamedGroup) {
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(viewer->gridBTNLog()->filterPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::Grouping);
    EXPECT_EQ(panel->text(QAccessible::Name), "Filter");
}

}  // namespace
}  // namespace clavix
