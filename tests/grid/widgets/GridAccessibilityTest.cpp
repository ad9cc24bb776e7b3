#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QToolButton>

#include "CustomFilterDialog.h"
#include "FilterBuilderDialog.h"
#include "GridControlsFixture.h"
#include "GroupByBox.h"

namespace clavix::testing {
namespace {

bool isInteractive(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::List:
        case QAccessible::ListItem:
        case QAccessible::MenuItem:
        case QAccessible::PopupMenu:
        case QAccessible::Tree:
        case QAccessible::TreeItem:
        case QAccessible::Window:
        case QAccessible::Dialog:
        case QAccessible::ToolBar:
            return true;
        default:
            return false;
    }
}

// Walks the tree below the interface as a screen reader would, and lists each interactive
// element without a role or a name.
void findNameless(QAccessibleInterface* node, const QString& path, QStringList& nameless) {
    if (node == nullptr || !node->isValid()) {
        return;
    }
    const QAccessible::State state = node->state();
    if (state.invisible) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    const QString here = path + '/' + name;
    if (node->role() == QAccessible::NoRole ||
        ((isInteractive(node->role()) || state.focusable) && name.isEmpty())) {
        nameless.append(here + " role " + QString::number(node->role()));
    }
    for (int i = 0; i < node->childCount(); ++i) {
        findNameless(node->child(i), here, nameless);
    }
}

QStringList namelessIn(QObject* object) {
    QStringList nameless;
    findNameless(QAccessible::queryAccessibleInterface(object), {}, nameless);
    return nameless;
}

QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; parent != nullptr && i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child != nullptr && child->text(QAccessible::Name) == name) {
            return child;
        }
    }
    return nullptr;
}

// The application's windows as a screen reader lists them.
std::vector<QAccessibleInterface*> applicationWindows() {
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    std::vector<QAccessibleInterface*> windows;
    for (int i = 0; i < application->childCount(); ++i) {
        windows.push_back(application->child(i));
        EXPECT_EQ(application->indexOfChild(windows.back()), i);
    }
    return windows;
}

QAccessibleInterface* windowOf(QObject* object) {
    for (QAccessibleInterface* window : applicationWindows()) {
        if (window->object() == object) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(GridControlsTest, aColumnListIsAWindowOfNamedCheckBoxItemsBesideTheMainWindow) {
    ColumnFilterPopup* popup = grid.openFilterList(kEmpName);
    popup->activate(rowOf(*popup, "Bo Chan"));
    QAccessibleInterface* window = windowOf(popup);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Employee Name filter");
    EXPECT_EQ(window->parent(), QAccessible::queryAccessibleInterface(qApp));
    EXPECT_EQ(namelessIn(popup), QStringList());

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup->list());
    ASSERT_EQ(list->role(), QAccessible::List);
    QAccessibleInterface* all = childNamed(list, "(All)");
    QAccessibleInterface* bo = childNamed(list, "Bo Chan");
    QAccessibleInterface* nonBlanks = childNamed(list, "(NonBlanks)");
    ASSERT_NE(all, nullptr);
    ASSERT_NE(bo, nullptr);
    ASSERT_NE(nonBlanks, nullptr);
    EXPECT_EQ(bo->role(), QAccessible::ListItem);
    EXPECT_TRUE(bo->state().checkable);
    EXPECT_TRUE(bo->state().checked);
    EXPECT_TRUE(nonBlanks->state().checkable);
    EXPECT_FALSE(nonBlanks->state().checked);
    EXPECT_FALSE(all->state().checkable);

    popup->close();
    EXPECT_EQ(windowOf(popup), nullptr);
}

TEST_F(GridControlsTest, theRecentFiltersMenuIsAmongTheWindowsWithItsEntriesNamed) {
    checkInList(kPosMode, {"Tabs"});
    QMenu* menu = grid.filterPanel()->recentButton()->menu();
    menu->popup(grid.mapToGlobal(QPoint(0, 0)));
    QAccessibleInterface* window = windowOf(menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::PopupMenu);
    EXPECT_NE(childNamed(window, "(POS Mode = Tabs)"), nullptr);
    EXPECT_EQ(namelessIn(menu), QStringList());
    menu->close();
}

TEST_F(GridControlsTest, theHeadersFilterButtonsArePushButtonsPressedWhileTheirColumnIsFiltered) {
    checkInList(kStation, {"2"});
    engine.setGrouping({kPosMode});
    QAccessibleInterface* gridInterface = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleInterface* buttons = childNamed(gridInterface, "Column filters");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->role(), QAccessible::ToolBar);
    EXPECT_EQ(buttons->parent(), gridInterface);
    EXPECT_EQ(buttons->childCount(), static_cast<int>(gridColumns.size()) - 1);  // one grouped
    EXPECT_EQ(childNamed(buttons, "Filter POS Mode"), nullptr);

    QAccessibleInterface* station = childNamed(buttons, "Filter Station");
    QAccessibleInterface* area = childNamed(buttons, "Filter Area");
    ASSERT_NE(station, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(station->role(), QAccessible::Button);
    EXPECT_EQ(buttons->indexOfChild(station),
              header.visualIndex(kStation));  // POS Mode comes after
    EXPECT_EQ(station->parent(), buttons);
    EXPECT_TRUE(station->state().pressed);
    EXPECT_FALSE(area->state().pressed);
    EXPECT_TRUE(station->rect().intersects(QRect(header.mapToGlobal(QPoint(0, 0)), header.size())));

    area->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const auto lists = grid.findChildren<ColumnFilterPopup*>();
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.back()->column(), kArea);
    lists.back()->close();
}

TEST_F(GridControlsTest, theGroupByBoxIsAListOfTheGroupedColumns) {
    engine.setGrouping({kPosMode, kStation});
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(grid.groupByBox());
    EXPECT_EQ(box->role(), QAccessible::List);
    QAccessibleInterface* mode = childNamed(box, "Grouped by POS Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->role(), QAccessible::ListItem);
    EXPECT_EQ(box->indexOfChild(mode) + 1,
              box->indexOfChild(childNamed(box, "Grouped by Station")));
    EXPECT_EQ(namelessIn(grid.groupByBox()), QStringList());
}

TEST_F(GridControlsTest, theFilterDialogsNameEveryControlByItsRole) {
    CustomFilterDialog* custom = grid.makeCustomFilter(kStation);
    custom->show();
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(custom->operatorBox(0));
    EXPECT_EQ(first->text(QAccessible::Name), "Operator 1");
    EXPECT_EQ(first->text(QAccessible::Value), "equals");
    EXPECT_EQ(first->role(), QAccessible::ComboBox);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(custom->operatorBox(1))->text(QAccessible::Name),
        "Operator 2");
    custom->valueBox(0)->setEditText("2");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(custom->valueBox(0))->text(QAccessible::Name),
              "Value 1");
    EXPECT_EQ(namelessIn(custom), QStringList());

    FilterBuilderDialog* builder = grid.makeFilterBuilder();
    builder->show();
    builder->addCondition();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(builder->columnBox())->text(QAccessible::Name),
              "Column");
    EXPECT_EQ(namelessIn(builder), QStringList());
    custom->reject();
    builder->reject();
}

}  // namespace
}  // namespace clavix::testing
