/*
 * Checks that the log grid and its filter controls present themselves correctly through Qt's
 * accessibility interfaces, walking the accessible tree the way a screen reader would.
 * findNameless recurses from any interface and collects interactive or focusable elements that
 * have no name, and also any element with no role. applicationWindows and windowOf list the
 * application's top-level windows. shownCaptions, accessibleHeaders and expectRowLinesUp compare
 * the header the user sees with the accessible table's column headers and cells. Each test takes
 * the fixture's grid, engine and header, changes column order, grouping, filters or selection, and
 * then asserts that the accessible table, windows, toolbar and lists agree with the widgets.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "CustomFilterDialog.h"
#include "FilterBuilderDialog.h"
#include "GridControlsFixture.h"
#include "GridTableAccessible.h"
#include "GroupByBox.h"
#include "LogGridModel.h"
#include "LogGridView.h"

namespace clavix::testing {
namespace {

// These are roles a user can operate, or containers of operable items. findNameless demands a name
// for each of them, so windows, dialogs and the filter button bar must be named as well as the
// buttons and items inside them.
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
    // A null or invalid interface ends the branch quietly, so a child the parent cannot produce is
    // not reported as nameless.
    if (node == nullptr || !node->isValid()) {
        return;
    }
    const QAccessible::State state = node->state();
    // An invisible element is skipped together with its whole subtree, as a screen reader does not
    // reach it. A hidden column's header is therefore not reported.
    if (state.invisible) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    // The path joins the names from the queried root down. A nameless child of a popup named
    // "Employee Name filter" is reported as "/Employee Name filter/ role " followed by its role
    // number.
    const QString here = path + '/' + name;
    // NoRole is reported even when the element has a name. Other elements are reported only when
    // they are interactive or focusable and also nameless, so unnamed static decoration passes.
    if (node->role() == QAccessible::NoRole ||
        ((isInteractive(node->role()) || state.focusable) && name.isEmpty())) {
        nameless.append(here + " role " + QString::number(node->role()));
    }
    // The walk recurses into every child, even below a node already reported, so one nameless
    // container cannot hide nameless items beneath it.
    for (int i = 0; i < node->childCount(); ++i) {
        findNameless(node->child(i), here, nameless);
    }
}

// The list is empty when everything under the object is named. Tests compare it with an empty
// QStringList so that a failure prints each offending path.
QStringList namelessIn(QObject* object) {
    QStringList nameless;
    findNameless(QAccessible::queryAccessibleInterface(object), {}, nameless);
    return nameless;
}

// Only direct children are searched, and names must match exactly. A null parent yields null,
// which leaves the caller to assert on the result.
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
    // Each window must also be found again at its own child number, so navigating from the
    // application to a window and back agrees.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    std::vector<QAccessibleInterface*> windows;
    for (int i = 0; i < application->childCount(); ++i) {
        windows.push_back(application->child(i));
        EXPECT_EQ(application->indexOfChild(windows.back()), i);
    }
    return windows;
}

// The result is null when the object is not among the top-level windows. Tests use this to check
// that a closed popup or menu has left the list.
QAccessibleInterface* windowOf(QObject* object) {
    for (QAccessibleInterface* window : applicationWindows()) {
        if (window->object() == object) {
            return window;
        }
    }
    return nullptr;
}

// The header row's captions as the user sees them: in its order, hidden columns left out.
QStringList shownCaptions(const QHeaderView& header) {
    // The loop walks visual positions and maps each to its logical column, so a moved section
    // appears at its new place. If Station moves from visual 1 to 2, it becomes the third caption.
    // Hidden sections, such as a grouped column, are dropped, so a caption's index here is its
    // accessible column number.
    QStringList captions;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (!header.isSectionHidden(column)) {
            captions.append(header.model()->headerData(column, Qt::Horizontal).toString());
        }
    }
    return captions;
}

// The result is -1 when the caption belongs to a hidden column or is not in the header at all.
int placeOf(const QHeaderView& header, const QString& caption) {
    return static_cast<int>(shownCaptions(header).indexOf(caption));
}

// The table's first columnCount children must be column headers, one for each shown column. Each
// header's name must also equal the table interface's columnDescription for the same column.
QStringList accessibleHeaders(QAccessibleInterface* table) {
    QStringList captions;
    for (int column = 0; column < table->tableInterface()->columnCount(); ++column) {
        QAccessibleInterface* header = table->child(column);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        captions.append(header->text(QAccessible::Name));
        EXPECT_EQ(table->tableInterface()->columnDescription(column), captions.back());
    }
    return captions;
}

// Each accessible cell of the row reads the grid's cell under the header it names, knows its
// place, and is found again by its child number.
void expectRowLinesUp(QAccessibleInterface* table, const QHeaderView& header, int row) {
    // Here position is a place among the shown columns, which is the column index the accessible
    // table uses.
    const QStringList captions = shownCaptions(header);
    for (int position = 0; position < captions.size(); ++position) {
        SCOPED_TRACE(captions[position].toStdString());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, position);
        ASSERT_NE(cell, nullptr);
        QAccessibleInterface* columnHeader = table->child(position);
        EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells(),
                  QList<QAccessibleInterface*>{columnHeader});
        // The loop maps the caption back to the model's logical column by header text. The cell's
        // name is then compared with the model data under the header the user actually reads.
        int column = 0;
        while (header.model()->headerData(column, Qt::Horizontal).toString() !=
               captions[position]) {
            ++column;
        }
        // The accessible name must equal the model's AccessibleTextRole text for that logical
        // cell.
        EXPECT_EQ(cell->text(QAccessible::Name),
                  header.model()->index(row, column).data(Qt::AccessibleTextRole).toString());
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), position);
        // Children are numbered header row first, then the data rows one after another. With 5
        // shown columns, row 1 at position 2 is child (1+1)*5+2 = 12. Looking that number up again
        // must return the same cell, so the numbering works both ways.
        const int number = table->indexOfChild(cell);
        EXPECT_EQ(number, (row + 1) * captions.size() + position);
        EXPECT_EQ(table->child(number), cell);
    }
}

// Ctrl+Shift+Right on a Station cell moves the Station column one place right, as the assertion on
// its visual index confirms. The accessible headers, row cells and hit tests must all follow the
// new order.
TEST_F(GridControlsTest, theAccessibleTableReadsTheColumnsInTheOrderCtrlShiftRightLeavesThem) {
    LogGridView& view = *grid.viewBTNLog();
    const int start = header.visualIndex(kStation);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(1, kStation));
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(header.visualIndex(kStation), start + 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible->tableInterface(), nullptr);
    EXPECT_EQ(accessibleHeaders(accessible), shownCaptions(header));
    expectRowLinesUp(accessible, header, 1);
    const int stationPlace = placeOf(header, "Station");

    QAccessibleInterface* station = accessible->tableInterface()->cellAt(1, stationPlace);
    // Row 1 is the second fixture row, whose station is 2.
    EXPECT_EQ(station->text(QAccessible::Name), "2");
    // The table's focus child, the cell the view reports for its current index, and the cell's
    // focused state must all point at Station's new position.
    EXPECT_EQ(accessible->focusChild(), station);
    // The cell the view names when it tells a screen reader of the focus.
    EXPECT_EQ(accessibleCellOf(view, view.currentIndex()), station);
    EXPECT_TRUE(station->state().focused);
    // Hit testing at the centre of the cell, and at the centre of its header, must return those
    // same interfaces. This ties the geometry to the moved column.
    EXPECT_EQ(accessible->childAt(station->rect().center().x(), station->rect().center().y()),
              station);
    const QRect caption = accessible->child(stationPlace)->rect();
    EXPECT_EQ(accessible->childAt(caption.center().x(), caption.center().y()),
              accessible->child(stationPlace));
}

// Grouping by POS Mode hides that column. The accessible table drops it from its columns but keeps
// one row for every model row, group rows included.
TEST_F(GridControlsTest, aGroupedColumnLeavesTheAccessibleTableWhoseGroupRowsReadTheirText) {
    engine.setGrouping({kPosMode});
    engine.setAllExpanded(true);
    LogGridView& view = *grid.viewBTNLog();
    // With every group expanded, row 0 is a group row and row 1 is a data row beneath it; the
    // checks below rely on both.
    ASSERT_FALSE(view.model()->index(1, 0).data(LogGridModel::IsGroupRowRole).toBool());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* cells = accessible->tableInterface();
    const QStringList captions = shownCaptions(header);
    EXPECT_EQ(accessibleHeaders(accessible), captions);
    EXPECT_FALSE(captions.contains("POS Mode"));
    EXPECT_EQ(cells->columnCount(), captions.size());
    EXPECT_EQ(cells->rowCount(), view.model()->rowCount());
    // The child count is the header row plus the model rows, each as wide as the shown columns.
    EXPECT_EQ(accessible->childCount(), (view.model()->rowCount() + 1) * captions.size());
    // The position just past the last shown column has no cell.
    EXPECT_EQ(cells->cellAt(0, static_cast<int>(captions.size())), nullptr);

    // Row 0 is a group row, drawn across the row: every cell reads the group.
    const QString group = view.model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    ASSERT_TRUE(group.startsWith("POS Mode")) << group.toStdString();
    for (int position = 0; position < captions.size(); ++position) {
        EXPECT_EQ(cells->cellAt(0, position)->text(QAccessible::Name), group);
    }
    expectRowLinesUp(accessible, header, 1);
    // The hidden grouped column has no accessible cell, even in a data row.
    EXPECT_EQ(accessibleCellOf(view, view.model()->index(1, kPosMode)), nullptr);

    view.selectionModel()->select(view.model()->index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(cells->selectedRows(), QList<int>{1});
    EXPECT_TRUE(cells->isRowSelected(1));
    EXPECT_FALSE(cells->isColumnSelected(0));
    // A whole-row selection counts only the shown columns. selectedCells lists them in visual
    // order, each in the selected state.
    EXPECT_EQ(cells->selectedCellCount(), captions.size());
    const QList<QAccessibleInterface*> selected = cells->selectedCells();
    ASSERT_EQ(selected.size(), captions.size());
    for (int position = 0; position < captions.size(); ++position) {
        EXPECT_EQ(selected[position], cells->cellAt(1, position));
        EXPECT_TRUE(selected[position]->state().selected);
    }

    // Ranges that pass over the hidden column still select the rows they hold in every shown one.
    const QAbstractItemModel& model = *view.model();
    // The two ranges cover row 2 in every column except the hidden one, and row 3 only in the
    // columns left of it. Row 2 therefore counts as selected. Row 3 does not, because the shown
    // columns to the right of POS Mode are left out of the ranges.
    QItemSelection split;
    split.select(model.index(2, 0), model.index(3, kPosMode - 1));
    split.select(model.index(2, kPosMode + 1), model.index(2, model.columnCount() - 1));
    view.selectionModel()->select(split, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(cells->selectedRows(), QList<int>{2});
    EXPECT_FALSE(cells->isRowSelected(3));

    // After selectAll, every row and every shown column count as selected. The cell count is the
    // number of rows times the number of shown columns.
    view.selectAll();
    EXPECT_EQ(cells->selectedRowCount(), view.model()->rowCount());
    EXPECT_EQ(cells->selectedColumns().size(), captions.size());
    EXPECT_EQ(cells->selectedCellCount(), view.model()->rowCount() * captions.size());
}

// Ticking Bo Chan in the Employee Name list, then inspecting the popup. It must be a top-level
// window under the application, named after its column, with every control named. Its value
// entries are checkable list items, while (All) is not checkable.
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

    // Once closed, the popup is gone from the application's window list.
    popup->close();
    EXPECT_EQ(windowOf(popup), nullptr);
}

// Finishing a Tabs filter adds it to the recent menu. The menu is popped up at the grid's origin
// so that it appears as a window of its own, with a named entry and no nameless parts.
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

// Grouping by POS Mode hides that column, so the toolbar has one button fewer than the grid has
// columns and has no button for POS Mode. Station's child number equals its visual index only
// because POS Mode, the one hidden column, lies after it.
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
    // A button's pressed state shows whether its column is filtered. Station is filtered to "2";
    // Area is not filtered.
    EXPECT_TRUE(station->state().pressed);
    EXPECT_FALSE(area->state().pressed);
    // Both rectangles are in global coordinates, so the overlap shows the button sits on the
    // header.
    EXPECT_TRUE(station->rect().intersects(QRect(header.mapToGlobal(QPoint(0, 0)), header.size())));

    // Pressing through the action interface must open a filter list; the most recently created
    // popup is Area's.
    area->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const auto lists = grid.findChildren<ColumnFilterPopup*>();
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.back()->column(), kArea);
    lists.back()->close();
}

// The group box is a list with one named item per grouped column, in grouping order. The outer POS
// Mode therefore comes just before Station.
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

// Each combo box is named by its place, as in "Operator 1" and "Value 1", and the chosen operator
// is read as the value. The builder's column box is checked once addCondition has given it a
// condition to edit.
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
    // Text is typed into the value box first, so the check shows that its name stays "Value 1"
    // with the edit text present.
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
