/*
 * Exercises the grid's controls end to end through the GridControlsTest fixture. The tests cover
 * grouping by dropping headers into the group box, building filters from column lists, the custom
 * filter dialog and the filter builder, filter files, the recent-filters menu, clipboard copy,
 * group-row text and the elided description. Each test acts as a user would, by clicks, keys or
 * the controls' own slots. It reads the result back through the engine's description and criteria,
 * the panel's labels and the model. The six fixture rows make the counts concrete: Tabs covers
 * three rows, and Tabs at station 2 or 3 leaves two.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppFixture.h"
#include "ColumnFilterPopup.h"
#include "CustomFilterDialog.h"
#include "ElidedLabel.h"
#include "EngineFixture.h"
#include "FilterBuilderDialog.h"
#include "FilterFile.h"
#include "FilterHeader.h"
#include "FilterListModel.h"
#include "FilterPanel.h"
#include "GridControlsFixture.h"
#include "GroupByBox.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

TEST_F(GridControlsTest, aHeaderDroppedInTheBoxGroupsAndComesBackWhereItWasWhenUngrouped) {
    GroupByBox& box = *grid.groupByBox();
    // POS Mode is first moved to visual place 2, so the test can later see ungrouping put it back
    // there.
    header.moveSection(header.visualIndex(kPosMode), 2);
    ASSERT_FALSE(box.findChild<QLabel*>()->isHidden());

    box.dropColumn(kPosMode, {0, 0});
    EXPECT_EQ(engine.grouping(), std::vector<int>{kPosMode});
    EXPECT_TRUE(header.isSectionHidden(kPosMode));
    EXPECT_TRUE(box.findChild<QLabel*>()->isHidden());
    ASSERT_NE(box.entryButton(kPosMode), nullptr);
    EXPECT_EQ(box.entryButton(kPosMode)->accessibleName(), "Grouped by POS Mode");
    // While collapsed, the model shows only one group row for each mode: Bar, Tables and Tabs.
    EXPECT_EQ(grid.model()->rowCount(), 3);  // collapsed: Bar, Tables, Tabs

    box.dropColumn(kStation, {0, 0});  // left of POS Mode: outermost
    EXPECT_EQ(engine.grouping(), (std::vector<int>{kStation, kPosMode}));
    // The drop's x position decides the order. At x 0 the column goes before the existing entries,
    // so it is outermost; at the box's width it goes after them.
    box.dropColumn(kStation, {box.width(), 0});  // moved within the box to the right
    EXPECT_EQ(engine.grouping(), (std::vector<int>{kPosMode, kStation}));

    box.ungroup(kPosMode);
    EXPECT_EQ(engine.grouping(), std::vector<int>{kStation});
    EXPECT_FALSE(header.isSectionHidden(kPosMode));
    EXPECT_EQ(header.visualIndex(kPosMode), 2);
    // Grouping and ungrouping leave the filter untouched.
    EXPECT_EQ(engine.filterDescription(), "<Filter is Empty>");
}

TEST_F(GridControlsTest, checkingValuesInColumnListsBuildsTheFilterThePanelDescribes) {
    const FilterPanel& panel = *grid.filterPanel();
    EXPECT_EQ(description(), "<Filter is Empty>");
    EXPECT_TRUE(panel.closeButton()->isHidden());
    EXPECT_TRUE(panel.activeBox()->isHidden());
    EXPECT_EQ(panel.countLabel()->text(), "6 of 6 records");

    // Each list joins its ticked values with "or", and conditions on different columns are joined
    // with "and". Tabs alone leaves 3 rows; adding station 2 or 3 leaves 2 of them.
    checkInList(kPosMode, {"Tabs"});
    checkInList(kStation, {"2", "3"});
    EXPECT_EQ(description(), "(POS Mode = Tabs) and ((Station = 2) or (Station = 3))");
    EXPECT_EQ(panel.countLabel()->text(), "2 of 6 records");
    EXPECT_TRUE(panel.activeBox()->isVisible());
    EXPECT_TRUE(panel.activeBox()->isChecked());
    EXPECT_TRUE(grid.viewBTNLog()->filterHeader()->isFiltered(kStation));
    EXPECT_FALSE(grid.viewBTNLog()->filterHeader()->isFiltered(kArea));

    // The list shows what is checked; a second click on a value takes it out again.
    ColumnFilterPopup* popup = grid.openFilterList(kStation);
    EXPECT_TRUE(popup->model()->entry(rowOf(*popup, "2")).checked);
    EXPECT_FALSE(popup->model()->entry(rowOf(*popup, "1")).checked);
    // Unticking "2" leaves only Station = 3, and "(All)" removes the column's condition
    // completely.
    popup->activate(rowOf(*popup, "2"));
    EXPECT_EQ(description(), "(POS Mode = Tabs) and (Station = 3)");
    popup->activate(rowOf(*popup, "(All)"));
    EXPECT_EQ(description(), "(POS Mode = Tabs)");

    // The check box switches the filter off and on; the description stays.
    panel.activeBox()->click();
    EXPECT_FALSE(engine.criteria().active);
    EXPECT_EQ(panel.countLabel()->text(), "6 of 6 records");
    EXPECT_EQ(description(), "(POS Mode = Tabs)");
    panel.activeBox()->click();
    EXPECT_EQ(panel.countLabel()->text(), "3 of 6 records");

    // The close button clears the filter and then hides itself.
    panel.closeButton()->click();
    EXPECT_EQ(description(), "<Filter is Empty>");
    EXPECT_TRUE(panel.closeButton()->isHidden());
}

TEST_F(GridControlsTest, aColumnListOffersBlanksAndTypeAheadAndWorksFromTheKeyboard) {
    ColumnFilterPopup* popup = grid.openFilterList(kEmpName);
    QListView& list = *popup->list();
    std::vector<QString> texts;
    for (int row = 0; row < popup->model()->rowCount(); ++row) {
        texts.push_back(popup->model()->entry(row).text);
    }
    // The four special entries come first, followed by the column's values.
    EXPECT_EQ(texts, (std::vector<QString>{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)",
                                           "Ann Lee", "Bo Chan"}));
    EXPECT_EQ(list.model()->index(4, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Typing "Bo" moves the current entry to Bo Chan, and Space ticks it.
    QTest::keyClicks(&list, "Bo");
    EXPECT_EQ(list.currentIndex().data().toString(), "Bo Chan");
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(description(), "(Employee Name = Bo Chan)");
    EXPECT_EQ(list.model()->index(5, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Row 2 is "(Blanks)", which joins Bo Chan by "or".
    list.setCurrentIndex(list.model()->index(2, 0));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(description(), "((Employee Name = blank) or (Employee Name = Bo Chan))");

    // "(NonBlanks)" is a check box as "(Blanks)" is, and the list stays open.
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    list.setCurrentIndex(list.model()->index(3, 0));
    // Ticking "(NonBlanks)" unticks both "(Blanks)" and Bo Chan, and leaves a single "<>"
    // condition. A second Space unticks it again and the filter becomes empty.
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(description(), "(Employee Name <> blank)");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(list.model()->index(5, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(description(), "<Filter is Empty>");
    // "(NonBlanks)" is ticked once more here. Ticking "(Blanks)" afterwards unticks it, so the two
    // exclude each other in both directions.
    QTest::keyClick(&list, Qt::Key_Space);
    list.setCurrentIndex(list.model()->index(2, 0));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(description(), "(Employee Name = blank)");
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());

    // The Date column's list has no blanks here; Alt+Down opens the focused column's list.
    LogGridView& view = *grid.viewBTNLog();
    // With a Button Pressed cell current, Alt+Down opens that column's list. The popup is named
    // after the column's caption.
    view.setCurrentIndex(view.model()->index(0, kButton));
    QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
    const auto popups = grid.findChildren<ColumnFilterPopup*>();
    ASSERT_FALSE(popups.isEmpty());
    ColumnFilterPopup* opened = popups.back();
    EXPECT_EQ(opened->column(), kButton);
    EXPECT_EQ(opened->accessibleName(), "Button Pressed filter");
    QTest::keyClick(opened->list(), Qt::Key_Escape);
    EXPECT_FALSE(opened->isVisible());
}

// Return after a tick keeps the ticks and closes the list. Enter with no tick made picks the
// current entry. Since the reopened list already has Bo Chan ticked, Ann Lee is added to it with
// "or".
TEST_F(GridControlsTest, enterFinishesAColumnListKeepingItsTicksOrPickingTheCurrentEntry) {
    ColumnFilterPopup* ticked = grid.openFilterList(kEmpName);
    QTest::keyClicks(ticked->list(), "Bo");
    QTest::keyClick(ticked->list(), Qt::Key_Space);
    QTest::keyClick(ticked->list(), Qt::Key_Return);
    EXPECT_FALSE(ticked->isVisible());
    EXPECT_EQ(description(), "(Employee Name = Bo Chan)");

    ColumnFilterPopup* picked = grid.openFilterList(kEmpName);
    QTest::keyClicks(picked->list(), "Ann");
    QTest::keyClick(picked->list(), Qt::Key_Enter);
    EXPECT_FALSE(picked->isVisible());
    EXPECT_EQ(description(), "((Employee Name = Ann Lee) or (Employee Name = Bo Chan))");
}

// Relative periods start at row 4, after the four special entries, and are DatePeriod entries. Two
// periods join by "or". "(Blanks)" replaces the ticked periods, and a period in turn replaces
// "(Blanks)".
TEST_F(GridControlsTest, theDateListOffersRelativeDatesThatReplaceCheckedValues) {
    ColumnFilterPopup* popup = grid.openFilterList(kDate);
    const FilterListModel& entries = *popup->model();
    ASSERT_EQ(entries.entry(4).text, "Today");
    EXPECT_EQ(entries.entry(5).text, "Yesterday");
    EXPECT_EQ(entries.entry(7).text, "Last week");
    EXPECT_EQ(entries.entry(4).kind, FilterListEntry::Kind::DatePeriod);

    popup->activate(4);
    popup->activate(7);
    EXPECT_EQ(description(), "((Date is today) or (Date is last week))");
    popup->activate(rowOf(*popup, "(Blanks)"));
    EXPECT_EQ(description(), "(Date = blank)");
    EXPECT_FALSE(entries.entry(4).checked);
    EXPECT_FALSE(entries.entry(7).checked);
    popup->activate(5);
    EXPECT_EQ(description(), "(Date is yesterday)");
    EXPECT_FALSE(entries.entry(rowOf(*popup, "(Blanks)")).checked);
}

TEST_F(GridControlsTest, customFilterJoinsTwoConditionsOnTheColumnAndRefusesABadValue) {
    clavix::testing::ErrorBoxes errors;
    CustomFilterDialog* dialog = grid.makeCustomFilter(kOrderNo);
    EXPECT_EQ(dialog->windowTitle(), "Custom Filter");
    // The value box offers six values, one for each fixture row's order number.
    EXPECT_EQ(dialog->valueBox(0)->count(), 6);  // the column's values on offer
    dialog->operatorBox(0)->setCurrentText("is greater than or equal to");
    dialog->valueBox(0)->setEditText("101");
    dialog->operatorBox(1)->setCurrentText("is less than");
    // "2x" cannot be read as an order number. Accepting the dialog therefore shows one error box,
    // keeps it open and applies nothing.
    dialog->valueBox(1)->setEditText("2x");
    dialog->show();
    dialog->accept();
    ASSERT_EQ(errors.shown().size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(description(), "<Filter is Empty>");

    dialog->valueBox(1)->setEditText("250");
    dialog->orButton()->setChecked(true);
    dialog->accept();
    EXPECT_EQ(description(), "((Order No. >= 101) or (Order No. < 250))");
    // With "or", every row passes: 100 is below 250, and 300 is at least 101. The model keeps all
    // 6 rows.
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_TRUE(engine.criteria().active);
}

TEST_F(GridControlsTest, theBuilderEditsTheTreeAppliesItAndSavesAndOpensFilterFiles) {
    clavix::testing::TempFolder folder;
    clavix::testing::ErrorBoxes errors;
    checkInList(kPosMode, {"Tabs"});
    FilterBuilderDialog* builder = grid.makeFilterBuilder();
    // The root group starts with the condition already applied from the POS Mode list.
    ASSERT_EQ(builder->tree()->topLevelItem(0)->child(0)->text(0), "POS Mode = Tabs");

    // Selecting the root and adding a group makes that group child 1 and selects it. The condition
    // that follows goes inside it.
    builder->select({});
    builder->addGroup();
    builder->addCondition();  // into the new group, which is selected
    builder->columnBox()->setCurrentIndex(kArea);
    builder->operatorBox()->setCurrentText("is between");
    builder->valueEdit()->setText("1;2");
    builder->applyEditor();
    builder->select({1});
    builder->groupKindBox()->activated(3);                       // not or
    // Edits stay in the builder's tree until Apply is clicked.
    EXPECT_EQ(engine.filterDescription(), "(POS Mode = Tabs)");  // nothing applied yet

    builder->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
    const QString expected = "(POS Mode = Tabs) and (not ((Area between 1 and 2)))";
    EXPECT_EQ(description(), expected);

    // After saving, removing child 0 and reopening the file, the tree must equal the applied
    // criteria. This shows the file held the whole tree.
    builder->saveFile(QString::fromStdString((folder / "voids.flt").string()));
    builder->select({0});
    builder->removeSelected();
    EXPECT_EQ(builder->root().children.size(), 1u);
    builder->openFile(QString::fromStdString((folder / "voids.flt").string()));
    EXPECT_EQ(builder->root(), engine.criteria().root);

    // A bad file: a clear error, and the tree as it was.
    {
        std::ofstream bad(folder / "bad.flt");
        bad << "clavix-filter 1\ngroup and\n  condition BTN_STN between 1\nend\n";
    }
    const FilterGroup before = builder->root();
    try {
        builder->openFile(QString::fromStdString((folder / "bad.flt").string()));
        ADD_FAILURE() << "opened a bad file";
    } catch (const FilterFileError& error) {
        EXPECT_STREQ(error.what(), "Filter file, line 3: a between condition needs two bounds");
    }
    EXPECT_EQ(builder->root(), before);

    // A value the column cannot hold leaves the condition as it was.
    builder->select({1, 0});
    builder->valueEdit()->setText("one;two");
    EXPECT_THROW(builder->applyEditor(), std::invalid_argument);
    EXPECT_EQ(builder->root(), before);
    // Rejecting the builder keeps the applied filter. No error box has appeared, because both
    // failures surfaced as exceptions.
    builder->reject();
    EXPECT_EQ(description(), expected);
    EXPECT_TRUE(errors.shown().empty());
}

// A filter is remembered when it is finished, not at every tick on the way.
TEST_F(GridControlsTest, recentFiltersHoldFinishedFiltersWhoseEntriesStayApartAndOnScreen) {
    ColumnFilterPopup* popup = grid.openFilterList(kButton);
    for (const char* button : {"Beer & Crisps", "Cider", "Gin", "Soup <hot>", "Stout"}) {
        popup->activate(rowOf(*popup, button));
    }
    // Ticks made while the list is open add no recent entry; closing it adds exactly one.
    EXPECT_EQ(engine.recentFilters().size(), 0u);
    popup->close();
    const QString fiveValues = engine.filterDescription();
    ASSERT_EQ(engine.recentFilters().size(), 1u);
    checkInList(kButton, {"Wine"});
    const QString sixValues = engine.filterDescription();
    // Unticking Wine restores the five-value filter, which equals the first entry. That entry
    // moves to the top instead of being added again.
    checkInList(kButton, {"Wine"});  // equal to the first: it moves up, no new entry
    ASSERT_EQ(engine.recentFilters().size(), 2u);
    CustomFilterDialog* custom = grid.makeCustomFilter(kStation);
    custom->valueBox(0)->setEditText("2");
    // The custom Station = 2 condition is joined with "and" to the current filter and becomes the
    // newest entry. The menu lists entries newest first.
    custom->accept();

    QMenu* menu = grid.filterPanel()->recentButton()->menu();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions().at(0)->toolTip(), fiveValues + " and (Station = 2)");
    EXPECT_EQ(menu->actions().at(1)->toolTip(), fiveValues);
    EXPECT_EQ(menu->actions().at(2)->toolTip(), sixValues);

    // Long entries are elided in the middle, so two that end differently stay apart, and the
    // menu fits on the screen; "&" is shown as itself, not taken for a mnemonic.
    const QString five = menu->actions().at(1)->text();
    EXPECT_TRUE(five.contains(QChar(0x2026)));
    EXPECT_NE(five, menu->actions().at(2)->text());
    // "&" is doubled to "&&" so the menu shows it literally instead of as a mnemonic. Once every
    // "&&" is removed, no single "&" may remain.
    EXPECT_TRUE(five.startsWith("((Button Pressed = Beer &&"));
    QString withoutDoubled = five;
    EXPECT_FALSE(withoutDoubled.replace("&&", "").contains('&'));
    EXPECT_TRUE(five.endsWith("(Button Pressed = Stout))"));
    EXPECT_LE(menu->sizeHint().width(), grid.screen()->availableGeometry().width());
}

TEST_F(GridControlsTest, aFilterFileOpenedInTheBuilderIsRemembered) {
    clavix::testing::TempFolder folder;
    const auto path = folder / "bar.flt";
    // The file holds one condition, POS Mode = Bar, under an And group.
    saveFilterFile(path, {GroupOperator::And, {equal(kPosMode, text("Bar"))}});
    FilterBuilderDialog* builder = grid.makeFilterBuilder();
    builder->openFile(QString::fromStdString(path.string()));
    // Opening a file records it among the recent filters but does not apply it; the description
    // stays empty.
    EXPECT_EQ(engine.recentFilters().descriptions(), std::vector<QString>{"(POS Mode = Bar)"});
    EXPECT_EQ(description(), "<Filter is Empty>");
    builder->reject();
}

TEST_F(GridControlsTest, theRecentFiltersDropDownTakesAnEarlierFilterBack) {
    checkInList(kPosMode, {"Tabs"});
    grid.filterPanel()->closeButton()->click();
    checkInList(kStation, {"3"});
    QMenu* menu = grid.filterPanel()->recentButton()->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), "(Station = 3)");
    // Entry 0 is the newest, Station = 3, so triggering entry 1 reapplies the earlier Tabs filter.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(description(), "(POS Mode = Tabs)");
}

TEST_F(GridControlsTest, copyPutsTheRowsAsTextAndAsAnHtmlTable) {
    LogGridView& view = *grid.viewBTNLog();
    for (int column = 0; column < header.count(); ++column) {
        // Every column except Button Pressed and Order No. is hidden, so the copy holds just those
        // two.
        header.setSectionHidden(column, column != kButton && column != kOrderNo);
    }
    view.setCurrentIndex(view.model()->index(0, kButton));
    // Row 0 is current and row 1 is added with Select, so the copy covers both rows.
    view.selectionModel()->select(view.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Plain text separates cells with tabs and rows with CRLF, under a caption line. The HTML
    // escapes "<", ">" and "&", while the plain text keeps them as they are.
    EXPECT_EQ(copied->text(), "Button Pressed\tOrder No.\r\nSoup <hot>\t100\r\nBeer & Crisps\t101");
    EXPECT_NE(copied->html().indexOf("<tr><th>Button Pressed</th><th>Order No.</th></tr>"
                                     "<tr><td>Soup &lt;hot&gt;</td><td>100</td></tr>"
                                     "<tr><td>Beer &amp; Crisps</td><td>101</td></tr></table>"),
              -1)
        << copied->html().toStdString();
}

TEST_F(GridControlsTest, groupRowsReadOutTheirTextAndState) {
    // Collapsed groups are ordered Bar, Tables, Tabs, so row 2 is Tabs. A group row reads "caption
    // : value" followed by its state, and gives the same text at any column.
    engine.setGrouping({kPosMode});
    const LogGridModel& model = *grid.model();
    EXPECT_EQ(model.index(2, 0).data(Qt::AccessibleTextRole).toString(),
              "POS Mode : Tabs, collapsed");
    engine.setExpanded(2, true);
    EXPECT_EQ(model.index(2, 3).data(Qt::AccessibleTextRole).toString(),
              "POS Mode : Tabs, expanded");
    // Once Tabs is expanded, row 3 is its first press, order 101. A data cell reads its plain
    // text, with "&" unescaped.
    EXPECT_EQ(model.index(3, kButton).data(Qt::AccessibleTextRole).toString(), "Beer & Crisps");
}

TEST_F(GridControlsTest, aLongDescriptionElidesInThePanelAndShowsWholeAsItsTooltip) {
    checkInList(kButton, {"Beer & Crisps", "Cider", "Gin", "Soup <hot>", "Stout", "Wine"});
    // At a width of 300 the description no longer fits. The label shows a shorter text ending in
    // an ellipsis, while its tooltip keeps the whole description.
    grid.resize(300, 400);
    const ElidedLabel& label = *grid.filterPanel()->descriptionLabel();
    EXPECT_EQ(label.toolTip(), label.text());
    EXPECT_LT(label.shownText().size(), label.text().size());
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026)));
}

}  // namespace
}  // namespace clavix::testing
