/*
 * Drives the viewer's summary pane through its keyboard shortcut, combo boxes, cell clicks, header
 * clicks, accessibility and clipboard, and checks the pane's model against counts worked by hand
 * from a five-press log. The fixture writes an employee table and a POS button log before each
 * test, and startShown opens the pane as a user would. Helpers flatten the model into '|'-joined
 * or CSV lines, so a whole table is compared in one expectation. A final test builds demo data and
 * requires printSummary to write, for the same choices, exactly the CSV that the pane's model
 * shows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ActivityPane.h"
#include "AppFixture.h"
#include "DemoData.h"
#include "ElidedLabel.h"
#include "FilterPanel.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "SummaryCommand.h"
#include "SummaryModel.h"
#include "SummaryPane.h"
#include "SummaryTracker.h"

namespace clavix {
namespace {

using testing::PosSession;
using testing::PressRecord;

// Builds one button-press record from employee, button and order number; every other field keeps
// the default PressRecord gives it.
PressRecord pressBy(const std::string& employee, const std::string& button,
                    const std::string& order) {
    PressRecord press;
    press.employee = employee;
    press.button = button;
    press.billNo = order;
    return press;
}

// Selects the item by its text, then emits activated by hand, because setCurrentIndex does not
// emit that signal and the pane must see the choice as a user's. findText gives -1 for an absent
// item, which clears the selection; the assertion then names the missing text and returns from
// this helper before the signal is sent.
void choose(QComboBox& list, const QString& text) {
    list.setCurrentIndex(list.findText(text));
    ASSERT_GE(list.currentIndex(), 0) << text.toStdString();
    emit list.activated(list.currentIndex());
}

// Ann Lee voids once in three presses on two orders; employee 2 has a blank name, an empty
// text, and employee 9 is not in the employee table, so has no name: "(Empty)" and "(Blanks)".
class SummaryPaneTest : public testing::ViewerTest {
protected:
    // Sets US English as the default locale so that rates print as "100.0" in the expected
    // strings; savedLocale was constructed before this body ran, so it holds the earlier default
    // for the destructor to restore.
    SummaryPaneTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        testing::writeEmployees(dataFolder.path() / "EMPLOYEE.DBF", {{"1", "Ann Lee"}, {"2", ""}});
        // Employee 1 presses Soup twice and Void once over orders 100 and 101, employee 2 presses
        // Tea on 102, and employee 9 presses Void on 103: five presses over four orders in all.
        pos = std::make_unique<PosSession>(
            dataFolder / "BTN00001.DBF",
            std::vector<PressRecord>{pressBy("1", "Soup", "100"), pressBy("1", "Void", "100"),
                                     pressBy("1", "Soup", "101"), pressBy("2", "Tea", "102"),
                                     pressBy("9", "Void", "103")});
    }
    ~SummaryPaneTest() override { QLocale::setDefault(savedLocale); }

    // The window must be exposed before the key click can reach it, and pending events are
    // processed afterwards so that work queued by showing the pane runs before a test reads the
    // model.
    void startShown() {
        start();
        viewer->resize(900, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        QTest::keyClick(viewer.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_NE(viewer->summaryPane(), nullptr);
        ASSERT_TRUE(pane().isVisible());
        QCoreApplication::processEvents();
    }

    SummaryPane& pane() const { return *viewer->summaryPane(); }
    QTableView& view() const { return *pane().view(); }
    SummaryModel& model() const { return *pane().model(); }
    LogGridEngine& engine() const { return *viewer->gridBTNLog()->engine(); }
    QString panelText() const {
        return viewer->gridBTNLog()->filterPanel()->descriptionLabel()->text();
    }
    // The model's rows as "cell|cell|...", the header first.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> rows;
        std::string header;
        for (int column = 0; column < model().columnCount(); ++column) {
            header +=
                (column == 0 ? "" : "|") + model()
                                               .headerData(column, Qt::Horizontal, Qt::DisplayRole)
                                               .toString()
                                               .toStdString();
        }
        rows.push_back(header);
        // Data rows follow the header, with the model's Total row as the last line.
        for (int row = 0; row < model().rowCount(); ++row) {
            std::string line;
            for (int column = 0; column < model().columnCount(); ++column) {
                line += (column == 0 ? "" : "|") +
                        model().index(row, column).data().toString().toStdString();
            }
            rows.push_back(line);
        }
        return rows;
    }
    void clickCell(int row, int column) {
        // visualRect is invalid for a cell that is not laid out in the view, so the assertion
        // stops the click before it lands on a wrong point.
        const QRect cell = view().visualRect(model().index(row, column));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Built at construction, before the constructor body changes the default locale, so it keeps
    // the earlier default.
    const QLocale savedLocale;
    std::unique_ptr<PosSession> pos;
};

TEST_F(SummaryPaneTest, ctrlShiftSShowsTheCountsBelowTheGridAndHidesThem) {
    // The pane is not created until it is first shown. Ctrl+Shift+S then ticks the Summary check
    // box and puts the pane in the splitter under the grid, with rows ordered by Total, largest
    // first: Ann Lee's 3, the two 1-press rows, and the Total row of 5 last.
    start();
    EXPECT_FALSE(viewer->chkSummary()->isChecked());
    EXPECT_EQ(viewer->chkSummary()->text(), "S&ummary");
    EXPECT_EQ(viewer->summaryPane(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    QTest::keyClick(viewer.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(viewer->chkSummary()->isChecked());
    ASSERT_NE(viewer->summaryPane(), nullptr);
    EXPECT_EQ(viewer->splitter()->widget(0), viewer->gridBTNLog());
    EXPECT_EQ(viewer->splitter()->widget(1), &pane());
    EXPECT_EQ(shownRows(),
              (std::vector<std::string>{"Employee Name|Soup|Void|Tea|Total", "Ann Lee|2|1|0|3",
                                        "(Blanks)|0|1|0|1", "(Empty)|0|0|1|1", "Total|2|2|1|5"}));
    // The activity pane, shown after, stands between the grid and the summary.
    QTest::keyClick(viewer.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer->splitter()->widget(1), viewer->activityPane());
    EXPECT_EQ(viewer->splitter()->widget(2), &pane());

    // A second Ctrl+Shift+S hides the pane, which still exists, and stops its tracker.
    QTest::keyClick(viewer.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(pane().isVisible());
    EXPECT_FALSE(pane().tracker().isActive());
}

TEST_F(SummaryPaneTest, theModelKeepsQtsContractThroughEveryChange) {
    startShown();
    // In fatal mode the tester checks every change the model signals while the test sorts,
    // switches the across, measure and down choices, filters, follows an appended press and
    // reloads.
    QAbstractItemModelTester tester(&model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    view().sortByColumn(0, Qt::AscendingOrder);
    choose(*pane().acrossList(), "None");
    choose(*pane().measureList(), "Per 100 orders");
    choose(*pane().downList(), "Order No.");
    engine().setFilter(
        {GroupOperator::And,
         {FilterCondition::compare(kButton, FilterOperator::Equal, Value::text("Void"))}});
    viewer->chkFollow()->setChecked(true);
    pos->append(pressBy("1", "Void", "104"));
    viewer->session().followRound();
    // With Order No. down and only Void presses passing, each order's single Void is 100.0 per 100
    // orders; the Total of 60.0 matches three Void presses over the log's five orders.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Order No.|Total", "100|100.0", "103|100.0",
                                                     "104|100.0", "Total|60.0"}));
    viewer->reloadSession();
    engine().setFilterActive(false);
    // Without the filter, each of the five orders is a row, plus the Total row.
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(SummaryPaneTest, aCellOrARowsValueFiltersThroughTheGridsFilter) {
    startShown();
    ASSERT_EQ(model().index(1, 0).data().toString(), "(Blanks)");
    ASSERT_EQ(model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Void");
    // Row 1 is (Blanks) and column 2 is Void, so the click ANDs both conditions into the grid's
    // filter and records it as the newest recent filter; the summary then keeps only what passes,
    // which is one press.
    clickCell(1, 2);
    EXPECT_EQ(panelText(), "(Employee Name = blank) and (Button Pressed = Void)");
    EXPECT_EQ(engine().passingRecordCount(), 1u);
    EXPECT_EQ(engine().recentFilters().at(0), engine().criteria().root);
    EXPECT_EQ(shownRows(),
              (std::vector<std::string>{"Employee Name|Void|Total", "(Blanks)|1|1", "Total|1|1"}));
    EXPECT_EQ(pane().note()->text(), "1 press, 1 row; bold: far above the column's median");

    // A row's first cell, by keyboard: the button's condition goes, Ann's replaces the blank.
    engine().clearFilter();
    view().setFocus();
    view().setCurrentIndex(model().index(0, 0));
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(panelText(), "(Employee Name = Ann Lee)");
    // Tab goes on to the next control rather than to the next cell.
    QTest::keyClick(&view(), Qt::Key_Tab);
    EXPECT_FALSE(view().hasFocus());
}

TEST_F(SummaryPaneTest, headersSortAndEachCellSaysWhoWhatAndHowOften) {
    startShown();
    // Per 100 orders divides by each row's own orders: Ann Lee has 2, so Soup is 2/2 = 100.0 and
    // her total 3/2 = 150.0. The Total row uses all 4 orders, so Tea is 1/4 = 25.0 and the grand
    // total 5/4 = 125.0.
    choose(*pane().measureList(), "Per 100 orders");
    // Largest first by the totals.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{
                               "Employee Name|Soup|Void|Tea|Total", "Ann Lee|100.0|50.0|0.0|150.0",
                               "(Blanks)|0.0|100.0|0.0|100.0", "(Empty)|0.0|0.0|100.0|100.0",
                               "Total|50.0|50.0|25.0|125.0"}));
    // Section 4 is Total, the column the default order sorts by.
    EXPECT_EQ(view().horizontalHeader()->sortIndicatorSection(), 4);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->columnCount(), 5);
    // A cell's accessible name joins its row label, its column label, its raw press count and the
    // rate that is shown.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Ann Lee, Void: 1 press, 50.0 per 100 orders");
    EXPECT_EQ(table->tableInterface()->columnDescription(2), "Void");

    // A first click on a count's header puts the largest first; the totals stay last.
    QHeaderView& header = *view().horizontalHeader();
    // Column 3 is Tea; only (Empty) has a Tea press, so its row comes first.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownRows()[1], "(Empty)|0.0|0.0|100.0|100.0");
    EXPECT_EQ(shownRows().back(), "Total|50.0|50.0|25.0|125.0");
    // Column 0 sorts by name, here ascending, which puts the parenthesised labels before Ann Lee;
    // the Total row stays out of the sort.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(shownRows()[1], "(Blanks)|0.0|100.0|0.0|100.0");
    EXPECT_EQ(shownRows()[3], "Ann Lee|100.0|50.0|0.0|150.0");
}

TEST_F(SummaryPaneTest, ctrlCCopiesTheTableAsShownAsTextAndAsHtml) {
    startShown();
    view().setFocus();
    view().setCurrentIndex(model().index(0, 1));
    // Ctrl+C copies the whole table, not only the current cell: cells are tab-separated, rows are
    // joined by CRLF with none after the last, and values are copied as shown.
    QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text().toStdString(),
              "Employee Name\tSoup\tVoid\tTea\tTotal\r\n"
              "Ann Lee\t2\t1\t0\t3\r\n"
              "(Blanks)\t0\t1\t0\t1\r\n"
              "(Empty)\t0\t0\t1\t1\r\n"
              "Total\t2\t2\t1\t5");
    EXPECT_TRUE(copied->hasHtml());
    // In the HTML form, header cells are th and data cells are td.
    EXPECT_NE(copied->html().indexOf("<th>Employee Name</th>"), -1) << copied->html().toStdString();
    EXPECT_NE(copied->html().indexOf("<td>(Blanks)</td>"), -1);
    // Copying filters nothing.
    EXPECT_EQ(panelText(), "<Filter is Empty>");
}

// The CSV a model shows: its header and rows, quoted as clavix-dbf quotes.
std::string csvOf(const SummaryModel& model) {
    // A field holding a comma or a double quote is wrapped in quotes with each inner quote
    // doubled, so a"b becomes "a""b"; any other field is written as it is.
    const auto field = [](const QString& text) {
        std::string utf8 = text.toStdString();
        if (utf8.find_first_of(",\"") == std::string::npos) {
            return utf8;
        }
        std::string quoted = "\"";
        for (const char c : utf8) {
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        return quoted + "\"";
    };
    std::string csv;
    for (int column = 0; column < model.columnCount(); ++column) {
        csv += (column == 0 ? "" : ",") +
               field(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    // Unlike the clipboard text, every line ends in CRLF, the last one included.
    csv += "\r\n";
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            csv += (column == 0 ? "" : ",") + field(model.index(row, column).data().toString());
        }
        csv += "\r\n";
    }
    return csv;
}

class SummaryAgreementTest : public testing::ViewerTest {};

TEST_F(SummaryAgreementTest, theToolPrintsThePanesNumbersOnTheDemoHeadOffice) {
    // The callback passed to writeDemoData does nothing.
    tools::writeDemoData(dataFolder.path(), [](const std::filesystem::path&, std::size_t) {});
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    QTest::keyClick(viewer.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    SummaryPane& pane = *viewer->summaryPane();
    const std::string store = viewer->session().selection().locationFolder();
    ASSERT_FALSE(store.empty());
    // Each case pairs the combo texts with the matching SummaryMeasure, so the pane and
    // printSummary get the same choice.
    const struct {
        const char* down;
        const char* across;
        SummaryMeasure measure;
        const char* measureText;
    } cases[] = {
        {"Employee Name", "Button Pressed", SummaryMeasure::Presses, "Presses"},
        {"Station", "POS Mode", SummaryMeasure::Orders, "Orders"},
        {"POS Prompt", "Station", SummaryMeasure::Transactions, "Transactions"},
        {"Employee Name", "None", SummaryMeasure::PerHundredOrders, "Per 100 orders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down + std::string(" x ") + c.across);
        choose(*pane.downList(), c.down);
        choose(*pane.acrossList(), c.across);
        choose(*pane.measureList(), c.measureText);
        // Requiring more than three rows keeps a case from passing on a near-empty table.
        ASSERT_GT(pane.model()->rowCount(), 3);
        std::ostringstream csv;
        std::ostringstream notes;
        printSummary(store, std::nullopt, std::nullopt, c.down, std::string(c.across), c.measure,
                     csv, notes);
        // The tool's output must match the pane's model, as quoted by csvOf, byte for byte, line
        // endings included.
        EXPECT_EQ(csv.str(), csvOf(*pane.model()));
    }
}

}  // namespace
}  // namespace clavix
