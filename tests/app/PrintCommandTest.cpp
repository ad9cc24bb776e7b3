/*
 * Checks the print command: clicking RzBitBtn1 copies the grid's visible data rows into the
 * session's vtblPrint table and opens a modal ReportPreview. PreviewCloser polls from a timer,
 * records what the visible preview shows and rejects it, so each click can return and the test can
 * read both the copied rows and the preview's texts. startWithSession writes two employees and a
 * four-press session before starting the viewer. The column helper reads one field of vtblPrint as
 * strings so that whole columns can be compared at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <variant>

#include "AppFixture.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridView.h"
#include "PageView.h"
#include "ReportPreview.h"

namespace clavix {
namespace {

using testing::PressRecord;

// Closes the preview as soon as it is up, keeping what it showed.
class PreviewCloser {
public:
    // Must be constructed before the click, since its 5 ms timer has to keep firing while the
    // modal preview runs; one closer serves every later click in the same test.
    PreviewCloser() {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
            // The fields are rewritten for each preview caught, so after several clicks they hold
            // what the last preview showed; a modal widget that is not yet visible is left for a
            // later tick.
            if (preview != nullptr && preview->isVisible()) {
                caption = preview->windowTitle();
                status = preview->statusText();
                emptyText = preview->pageView()->emptyText();
                // Both the state query and the window-state flag are checked, so a maximise still
                // pending in windowState counts too.
                maximised =
                    preview->isMaximized() || (preview->windowState() & Qt::WindowMaximized);
                // Rejecting ends the preview's modal run, which lets the click that opened it
                // return.
                preview->reject();
            }
        });
        poll_.start();
    }

    QString caption;
    QString status;
    QString emptyText;
    bool maximised = false;

private:
    QTimer poll_;
};

// Each row becomes the cell's text, or the word null for a null cell, so a null and an empty
// string give different entries in the compared list.
QStringList column(const WorkingTable& table, const char* field) {
    QStringList values;
    const Column& values_ = table.column(table.fieldIndex(field));
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        values << (values_.isNull(row) ? QStringLiteral("null")
                                       : QString::fromStdString(values_.value(row).AsString()));
    }
    return values;
}

class PrintCommandTest : public testing::ViewerTest {
protected:
    TfrmMain& startWithSession() {
        testing::writeEmployees(dataFolder / "EMPLOYEE.DBF", {{"1", "Ann Lee"}, {"2", "Bo Chen"}});
        std::vector<PressRecord> records = testing::presses(4);
        // Each row is the employee number, POS mode, prompt and button of one press; employees 1
        // and 2 match the two names written above, and mode 2 is the one the grid shows as Tabs
        // (records 0 and 2).
        const char* const steps[][4] = {{"1", "2", "Enter PIN", "Sign On"},
                                        {"2", "1", "Select Table", "Table 4"},
                                        {"1", "2", "Select Item", "Flat White"},
                                        {"2", "1", "Enter PIN", "Sign Off"}};
        for (std::size_t at = 0; at < records.size(); ++at) {
            records[at].employee = steps[at][0];
            records[at].mode = steps[at][1];
            records[at].prompt = steps[at][2];
            records[at].button = steps[at][3];
        }
        testing::writeSession(dataFolder / "BTN00001.DBF", records);
        return start();
    }
};

TEST_F(PrintCommandTest, copiesTheVisibleDataRowsInDisplayOrderAndShowsThePreview) {
    TfrmMain& frmMain = startWithSession();
    LogGridEngine& engine = *frmMain.gridBTNLog()->engine();
    // Grouped by POS mode ("Tables" before "Tabs"), only the "Tabs" group open, and the
    // columns moved: the copy follows the visible rows, by column.
    engine.setGrouping({kPosMode});
    // Group 1 is Tabs because Tables sorts first, so only records 0 and 2 (Enter PIN and Select
    // Item, both by Ann Lee) are data rows on view.
    engine.setExpanded(1, true);
    // The assertions look fields up by name, so they hold wherever the moved section ends up; only
    // BTN_TYPE is checked to be absent from the copy.
    frmMain.gridBTNLog()->viewBTNLog()->horizontalHeader()->moveSection(0, 4);

    const PreviewCloser closer;
    frmMain.RzBitBtn1()->click();

    const WorkingTable& vtblPrint = frmMain.session().tables().vtblPrint;
    EXPECT_EQ(column(vtblPrint, "BTN_PROMPT"), QStringList({"Enter PIN", "Select Item"}));
    EXPECT_EQ(column(vtblPrint, "TRANS_TYPE"), QStringList({"Tabs", "Tabs"}));
    EXPECT_EQ(column(vtblPrint, "EMP_NAME"), QStringList({"Ann Lee", "Ann Lee"}));
    EXPECT_EQ(column(vtblPrint, "BTN_DATE"), QStringList({"2026-12-11", "2026-12-11"}));
    // Records 0 and 2 keep their press order inside the open group, at 06:00:00 and 06:00:02.
    EXPECT_EQ(column(vtblPrint, "BTN_TIME"), QStringList({"06:00:00", "06:00:02"}));
    EXPECT_EQ(vtblPrint.fieldIndex("BTN_TYPE"), -1);
    EXPECT_EQ(closer.caption, "Preview");
    EXPECT_TRUE(closer.maximised);
    EXPECT_EQ(closer.status, "Page 1 of 1");
    EXPECT_EQ(frmMain.report().FindObject(u"MEMOFILTER")->text, engine.filterDescription());
    EXPECT_TRUE(errorBoxes.shown().empty());
    // Outside head-office mode the data folder's name says where the rows come from.
    const PageContent page = frmMain.report().preparedPages().page(0);
    // Page 0 must hold a text item whose first line names the current directory and the session;
    // for example, a working directory named DATA gives "DATA, Session No. 1".
    const QString subject = QDir::current().dirName() + QStringLiteral(", Session No. 1");
    EXPECT_TRUE(std::any_of(page.items.begin(), page.items.end(), [&](const PageItem& item) {
        const auto* text = std::get_if<TextItem>(&item);
        return text != nullptr && !text->lines.empty() && text->lines[0].text == subject;
    }));

    // Printing again replaces the rows.
    engine.setGrouping({});
    frmMain.RzBitBtn1()->click();
    EXPECT_EQ(column(vtblPrint, "BTN_PROMPT"),
              QStringList({"Enter PIN", "Select Table", "Select Item", "Enter PIN"}));
    EXPECT_EQ(frmMain.report().preparedPages().pageCount(), 1);
}

// Grouped with no group expanded, no data row is on view, and the preview's empty text gives that
// as the reason.
TEST_F(PrintCommandTest, withNoRowToPrintShowsAPreviewThatSaysWhy) {
    TfrmMain& frmMain = startWithSession();
    LogGridEngine& engine = *frmMain.gridBTNLog()->engine();
    engine.setGrouping({kPosMode});

    const PreviewCloser closer;
    frmMain.RzBitBtn1()->click();
    EXPECT_EQ(closer.emptyText, "No rows to print: every group is collapsed");

    engine.setGrouping({});
    // No prompt equals Nothing, so the filter passes no record and vtblPrint is left with zero
    // rows; the closer's fields now come from this second preview.
    engine.setFilter(
        {GroupOperator::And,
         {FilterCondition::compare(kPrompt, FilterOperator::Equal, Value::text("Nothing"))}});
    frmMain.RzBitBtn1()->click();

    EXPECT_EQ(frmMain.session().tables().vtblPrint.RecordCount(), 0u);
    EXPECT_EQ(closer.caption, "Preview");
    EXPECT_EQ(closer.status, "No pages");
    EXPECT_EQ(closer.emptyText, "No rows to print: no record passes the filter");
    EXPECT_TRUE(errorBoxes.shown().empty());
    EXPECT_TRUE(frmMain.report().preparedPages().isEmpty());
}

}  // namespace
}  // namespace clavix
