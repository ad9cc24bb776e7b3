/*
 * Drives the log grid through keyboard keys, context menus and its filter dialogs on the
 * GridControlsTest fixture, then checks what the engine, header and dialogs show. The helpers read
 * menu texts without their '&' marks and fetch the popup Qt reports as active, so each test opens
 * a menu, triggers an action and closes the menu itself before checking the engine. The dialog
 * tests follow Tab order, mnemonic letters and the messages for bad values. The last two tests
 * check that grouping widens the first visual column by its indent, and that a saved place
 * restores the scroll position to the pixel.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "CustomFilterDialog.h"
#include "FilterBuilderDialog.h"
#include "GridControlsFixture.h"
#include "GroupByBox.h"
#include "LogGridView.h"

namespace clavix::testing {
namespace {

// Strips every '&' so texts compare as they read on screen; a doubled "&&" loses both marks, and a
// separator gives an empty string, which is why the expected lists hold "" between the column and
// row actions.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts.append(action->text().remove('&'));
    }
    return texts;
}

// Matches on the same stripped text. On no match it records a non-fatal failure naming the text
// and returns null, so tests that need the action assert on the result first.
QAction* actionOf(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text().remove('&') == text) {
            return action;
        }
    }
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

// The menu on screen, which the test closes.
QMenu* openMenu() {
    // The menu must already be open when the key or event returns for this to find it; a null
    // result fails the check here and is handed back for the caller's ASSERT.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr);
    return menu;
}

class GridKeyboardTest : public GridControlsTest {
protected:
    // Moves only the current index; the key events that follow go to the view, whose handlers use
    // this cell's row and column.
    void focus(int row, int column) { view.setCurrentIndex(view.model()->index(row, column)); }

    // The base fixture is built before this member, so grid exists when the reference binds.
    LogGridView& view = *grid.viewBTNLog();
};

TEST_F(GridKeyboardTest, shiftF10AndTheMenuKeyOpenTheGridMenuForTheFocusedColumn) {
    focus(1, kButton);
    // Shift+F10 on row 1 of the Button column should give the column actions, a separator, then
    // the row actions.
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(*menu),
              (QStringList{"Group By This Column", "Best Fit", "Best Fit (all columns)",
                           "Filter...", "", "Show Transaction", "Reload"}));
    EXPECT_FALSE(actionOf(*menu, "Show Transaction")->isEnabled());  // a row without one
    // The action runs while the menu is still open, and the test closes it so no popup is left for
    // the next step.
    actionOf(*menu, "Group By This Column")->trigger();
    menu->close();
    EXPECT_EQ(engine.grouping(), std::vector<int>{kButton});

    focus(0, kStation);
    QTest::keyClick(&view, Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_I);  // F&ilter...
    // Earlier popups may still be children of the grid, so the last one found is taken as the one
    // just opened.
    const auto lists = grid.findChildren<ColumnFilterPopup*>();
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.back()->column(), kStation);
    lists.back()->close();
}

// A void row names only "Void Item": its transaction's rows show what was voided.
TEST_F(GridKeyboardTest, showTransactionFiltersToTheFocusedRowsTransaction) {
    // Transactions 7 and 8 interleave; focusing "Void Item", row 3 of transaction 8, should leave
    // only Tea and Void Item, in table order.
    const std::unique_ptr<WorkingTable> log = makeSessionTable();
    for (const auto& [transaction, button] : std::vector<std::pair<double, const char*>>{
             {7, "Flat White"}, {8, "Tea"}, {7, "Scone"}, {8, "Void Item"}, {7, "Pay Cash"}}) {
        append(*log, {.tranId = number(transaction), .name = text(button)});
    }
    LogGrid transactions(*log);
    LogGridView& rows = *transactions.viewBTNLog();
    rows.setCurrentIndex(rows.model()->index(3, kButton));  // "Void Item"
    QMenu* menu = transactions.makeContextMenu();
    QAction* show = actionOf(*menu, "Show Transaction");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isEnabled());
    show->trigger();
    // The test deletes the menu it asked for once the action has run.
    delete menu;

    EXPECT_EQ(transactions.engine()->visibleRowCount(), 2);
    EXPECT_EQ(transactions.engine()->displayText(0, kButton), "Tea");
    EXPECT_EQ(transactions.engine()->displayText(1, kButton), "Void Item");
    // The filter that Show Transaction applies is also recorded first among the recent filters,
    // with the same description.
    EXPECT_EQ(transactions.engine()->recentFilters().descriptions().front(),
              transactions.engine()->filterDescription());
}

// Filtering from a column's list rebuilds the rows; the keyboard goes on from the same cell.
TEST_F(GridKeyboardTest, theFocusedCellOutlivesAFilterFromTheKeyboard) {
    focus(3, kStation);  // Gin, station 2
    // Alt+Down opens the focused column's filter list; choosing "2" rebuilds the rows, and Gin
    // must still hold the focus in whatever row it now has.
    QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
    ColumnFilterPopup* popup = grid.findChild<ColumnFilterPopup*>();
    ASSERT_NE(popup, nullptr);
    popup->activate(rowOf(*popup, "2"));
    // Escape goes to the list itself, closing it and returning the keys to the view.
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.currentIndex().column(), kStation);
    EXPECT_EQ(view.currentIndex().data().toString(), "2");
    EXPECT_EQ(view.model()->index(view.currentIndex().row(), kButton).data().toString(), "Gin");

    QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);  // the same column's list again
    const auto lists = grid.findChildren<ColumnFilterPopup*>();
    EXPECT_EQ(lists.back()->column(), kStation);
    lists.back()->close();
}

TEST_F(GridKeyboardTest, aRightClickOnAHeaderOffersItsColumnAndBestFitSizesIt) {
    // A point 4 pixels inside the Button section and halfway down the header, so the event falls
    // on that section.
    const QPoint onButton(header.sectionViewportPosition(kButton) + 4, header.height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, onButton, header.mapToGlobal(onButton));
    QApplication::sendEvent(header.viewport(), &click);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(*menu), (QStringList{"Group By This Column", "Best Fit",
                                               "Best Fit (all columns)", "Filter..."}));
    // Shrinking the section to 12 pixels first lets Best Fit's growth show.
    header.resizeSection(kButton, 12);
    actionOf(*menu, "Best Fit")->trigger();
    menu->close();
    const QFontMetrics metrics(view.font());
    // Best Fit must cover both the widest cell text and the header caption, the caption with more
    // than 14 pixels to spare.
    EXPECT_GT(header.sectionSize(kButton), metrics.horizontalAdvance("Beer & Crisps"));
    EXPECT_GT(header.sectionSize(kButton), metrics.horizontalAdvance("Button Pressed") + 14);
}

TEST_F(GridKeyboardTest, ctrlShiftArrowsMoveTheFocusedColumnPastGroupedOnes) {
    // Grouping by kEmpName leaves it one visual place left of kStation; one Ctrl+Shift+Left then
    // takes kStation two places left, past it.
    engine.setGrouping({kEmpName});
    const int start = header.visualIndex(kStation);
    ASSERT_EQ(header.visualIndex(kEmpName), start - 1);  // grouped, so out of the header row
    focus(0, kStation);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(header.visualIndex(kStation), start - 2);
    // Two Right presses end one place past the start, with the focus still in kStation.
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(header.visualIndex(kStation), start + 1);
    EXPECT_EQ(view.currentIndex().column(), kStation);
}

TEST_F(GridKeyboardTest, aGroupedColumnLeavesTheGroupingFromItsEntrysMenu) {
    engine.setGrouping({kPosMode, kStation});
    QPushButton* entry = grid.groupByBox()->entryButton(kPosMode);
    ASSERT_NE(entry, nullptr);
    // Shift+F10 on the group-by box's entry for kPosMode opens that entry's menu; removing it
    // leaves kStation as the only grouping.
    QTest::keyClick(entry, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(*menu).front(), "Remove From Grouping");
    actionOf(*menu, "Remove From Grouping")->trigger();
    menu->close();
    EXPECT_EQ(engine.grouping(), std::vector<int>{kStation});
}

TEST_F(GridKeyboardTest, customFilterOpensOnTheFirstOperatorAndTabFollowsTheRows) {
    CustomFilterDialog* dialog = grid.makeCustomFilter(kOrderNo);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    // The Tab order to expect: first operator, first value, the And radio button, second operator,
    // second value, Ok, Cancel.
    const std::vector<QWidget*> expected{
        dialog->operatorBox(0),
        dialog->valueBox(0),
        dialog->findChildren<QRadioButton*>().front(),  // And, the checked one
        dialog->operatorBox(1),
        dialog->valueBox(1),
        buttons->button(QDialogButtonBox::Ok),
        buttons->button(QDialogButtonBox::Cancel)};
    // The first entry is where focus lands when the dialog opens; each Tab records one more
    // widget, six presses for seven widgets.
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    dialog->reject();
}

// A mnemonic is the letter after a single "&".
QChar mnemonicOf(const QString& text) {
    // i + 1 < size leaves a trailing '&' without a letter. "&&" is a literal ampersand and is
    // skipped whole, so "Fish && &Chips" gives 'c'. The letter is lowered so upper and lower case
    // clash, and an empty QChar means no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// Collects the mnemonics of every label and button in the dialog and reports each letter claimed
// twice, with both texts. A dialog with no mnemonic at all also fails, so an empty search cannot
// pass.
void requireUniqueMnemonics(const QWidget& dialog) {
    SCOPED_TRACE(dialog.objectName().toStdString());
    std::map<QChar, QString> taken;
    const auto take = [&taken](const QString& text) {
        const QChar letter = mnemonicOf(text);
        if (letter.isNull()) {
            return;
        }
        // emplace keeps the first text on a clash, so the message names the earlier holder and
        // then the newcomer.
        const auto [place, fresh] = taken.emplace(letter, text);
        EXPECT_TRUE(fresh) << "Alt+" << QString(letter).toStdString() << ": "
                           << place->second.toStdString() << " and " << text.toStdString();
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        take(label->text());
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        take(button->text());
    }
    EXPECT_FALSE(taken.empty());
}

TEST_F(GridKeyboardTest, everyDialogGivesEachMnemonicOnce) {
    CustomFilterDialog* custom = grid.makeCustomFilter(kStation);
    requireUniqueMnemonics(*custom);
    FilterBuilderDialog* builder = grid.makeFilterBuilder();
    requireUniqueMnemonics(*builder);
    custom->reject();
    builder->reject();
}

TEST_F(GridKeyboardTest, aBadValueSaysWhatToEnterAndKeepsItsBoxFocused) {
    ErrorBoxes errors;
    CustomFilterDialog* custom = grid.makeCustomFilter(kOrderNo);
    custom->show();
    custom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(custom));
    // "100" in the first value box is a valid number, so only the second condition, its operator
    // chosen and its value left empty, is at fault when Return is pressed there.
    custom->operatorBox(1)->setCurrentIndex(1);
    custom->valueBox(0)->setEditText("100");
    QTest::keyClick(custom->valueBox(1), Qt::Key_Return);
    EXPECT_EQ(errors.texts(), QStringList{"Enter a number for Order No."});
    EXPECT_TRUE(custom->isVisible());
    EXPECT_EQ(custom->focusWidget(), custom->valueBox(1));
    EXPECT_TRUE(custom->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    // The refused dialog stays open with Ok enabled and applies no filter.
    EXPECT_EQ(description(), "<Filter is Empty>");
    custom->reject();

    FilterBuilderDialog* builder = grid.makeFilterBuilder();
    builder->show();
    builder->select({});
    builder->addCondition();
    builder->columnBox()->setCurrentIndex(kArea);
    builder->operatorBox()->setCurrentIndex(0);
    builder->valueEdit()->setText("x");
    builder->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The range given for Area, -32768 to 32767, is the span of a 16-bit signed integer.
    EXPECT_EQ(errors.texts().back(), "Enter a whole number from -32768 to 32767 for Area.");
    EXPECT_TRUE(builder->isVisible());
    EXPECT_EQ(builder->focusWidget(), builder->valueEdit());
    EXPECT_EQ(description(), "<Filter is Empty>");
    builder->reject();
}

// Two grouping levels indent the first column's cells by two steps: the column grows by as
// much, so the cells show as much of their text as before.
TEST_F(GridKeyboardTest, groupingWidensTheFirstColumnByItsIndentAndUngroupingGivesItBack) {
    // The column first in visual order takes the group indent; 32 pixels is two levels at 16 each.
    const int first = header.logicalIndex(0);
    const int before = header.sectionSize(first);
    engine.setGrouping({kPosMode, kStation});
    EXPECT_EQ(header.sectionSize(first), before + 32);
    // Once another column is first, the old first column gets its width back, and ungrouping or
    // moving it later leaves that width alone.
    header.moveSection(header.visualIndex(kButton), 0);  // another column comes first
    EXPECT_EQ(header.sectionSize(first), before);
    engine.setGrouping({});
    EXPECT_EQ(header.sectionSize(first), before);
    header.moveSection(0, 5);
    EXPECT_EQ(header.sectionSize(first), before);
}

// A follow round or F5 keeps the top row where it stood, to the pixel, also when the view
// stood at the end with the top row partly scrolled out.
TEST_F(GridKeyboardTest, aPlaceKeepsTheTopRowToThePixel) {
    // Forty extra rows make the view scroll; the window height of 233 is meant to leave the top
    // row partly hidden at the bottom, which the ASSERT below checks.
    for (int i = 0; i < 40; ++i) {
        append(*table, {.stn = small(i % 4), .name = text("Tea")});
    }
    grid.resize(900, 233);
    // qWait(0) lets pending events from the resize run before anything is measured.
    QTest::qWait(0);
    focus(3, kButton);
    view.scrollToBottom();
    const int top = view.rowAt(0);
    const int y = view.rowViewportPosition(top);
    ASSERT_NE(y % view.rowHeight(top), 0) << "the fixture must leave the top row cut";

    // The place is taken before a row is appended, and restoring it should put the same row at the
    // same pixel offset.
    const LogGrid::Place place = grid.place();
    append(*table, {.stn = small(9), .name = text("Coffee")});
    grid.restorePlace(place);
    EXPECT_EQ(view.rowAt(0), top);
    EXPECT_EQ(view.rowViewportPosition(top), y);
}

}  // namespace
}  // namespace clavix::testing
