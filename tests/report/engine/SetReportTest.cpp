/*
 * Tests that printing a set of sessions from two locations names the set on page one and prints,
 * beside every row, that row's location and session. PrintedSet builds a working table from
 * setRows, wraps it in a LogGridEngine, shapes the log's print table to the engine's column count,
 * copies the visible rows into it and sets the report subject from the set's description. The
 * first test builds with a Location column and reads each printed "Row n" back to recompute what
 * should stand beside it. The second builds without that column, then checks that a plain session
 * printed afterwards on the same log matches a fresh log page for page.
 */
#include <gtest/gtest.h>

#include <variant>

#include "LogGridEngine.h"
#include "PrintCopy.h"
#include "ReportFixture.h"
#include "SetTableFixture.h"

namespace clavix::testing {
namespace {

// The first test counts every "Row n" prompt found over all pages and expects exactly this many,
// so no row may be dropped or printed twice.
constexpr int kRows = 60;

// Row n's location and session: the harbour's sessions 35 (rows 1-20) and 348, then the mall's 7.
SetPress setRow(int n) {
    // Every field but the prompt is the same on every row, so only "Row n" tells rows apart. For
    // example, row 20 is the harbour's session 35, row 21 its session 348, and row 31 the mall's
    // session 7.
    return {n <= 30 ? "Harbour" : "Mall",
            n <= 20   ? 35
            : n <= 30 ? 348
                      : 7,
            Press{.date = day(2026, 12, 11),
                  .time = text("10:00:00"),
                  .emp = small(5),
                  .stn = small(2),
                  .billNo = number(1234),
                  .area = small(3),
                  .tranId = number(777777),
                  .prompt = Value::text("Row " + std::to_string(n)),
                  .name = text("Flat White"),
                  .empName = text("Ann Lee"),
                  .transType = text("Tabs")}};
}

// Rows are numbered from 1, so row n sits at index n - 1.
std::vector<SetPress> setRows() {
    std::vector<SetPress> rows;
    for (int n = 1; n <= kRows; ++n) {
        rows.push_back(setRow(n));
    }
    return rows;
}

// The text printed on a row's line at the given left edge, by the row's prompt.
QString textBeside(const PageContent& page, const TextItem& prompt, double left) {
    // Tops and left edges are compared exactly as doubles, so a column counts only if it sits at
    // exactly the given left edge. If nothing matches, the result is an empty QString, which then
    // fails the caller's comparison.
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text != nullptr && !text->lines.empty() && text->box.top() == prompt.box.top() &&
            text->box.left() == left) {
            return text->lines.front().text;
        }
    }
    return {};
}

// Prints the set's rows as the print command does.
struct PrintedSet {
    // Members are initialised in declaration order, so table is built before engine, which takes
    // *table. The print table must be shaped before rows are appended to it, and the subject is
    // set after the rows are in.
    explicit PrintedSet(bool withLocation)
        : table(makeSetTable(setRows(), withLocation)), engine(*table) {
        shapePrintTable(log.tables.vtblPrint, engine.columnCount());
        appendVisibleDataRows(engine, log.tables.vtblPrint);
        log.repBTNLog.setSubject(subjectOfSet(QString::fromStdString(description)));
    }

    // The same text is checked both as printed text on page one and as the report's subject.
    const std::string description =
        "Harbour, Mall; sessions 7 to 348; Fri 11 Dec 2026 to Sat 12 Dec 2026";
    PrintedLog log;
    std::unique_ptr<WorkingTable> table;
    LogGridEngine engine;
};

TEST(SetReport, namesTheSetOnPageOneAndEveryRowItsLocationAndSession) {
    PrintedSet set(true);
    const BuiltReport& report = set.log.build();
    // At least two pages, so the loop below also covers rows printed after a page break.
    ASSERT_GE(report.pageCount(), 2);
    const PageContent first = report.page(0);
    // The description must appear exactly once on page one.
    ASSERT_EQ(itemsWithText(first, QString::fromStdString(set.description)).size(), 1u);
    EXPECT_EQ(report.subject(), subjectOfSet(QString::fromStdString(set.description)));
    EXPECT_EQ(itemsWithText(first, "Location").size(), 1u);
    EXPECT_EQ(itemsWithText(first, "Session").size(), 1u);

    int printed = 0;
    for (int page = 0; page < report.pageCount(); ++page) {
        const PageContent content = report.page(page);
        for (const PageItem& item : content.items) {
            const auto* prompt = std::get_if<TextItem>(&item);
            if (prompt == nullptr || prompt->lines.empty() ||
                !prompt->lines.front().text.startsWith("Row ")) {
                continue;
            }
            // mid(4) drops "Row ", so "Row 31" gives 31 and expects "Mall" with session 7.
            const SetPress expected = setRow(prompt->lines.front().text.mid(4).toInt());
            // With the location column, locations stand at left edge 0 and sessions at 24.
            EXPECT_EQ(textBeside(content, *prompt, 0.0).toStdString(), expected.location);
            EXPECT_EQ(textBeside(content, *prompt, 24.0), QString::number(expected.sessionNo));
            ++printed;
        }
    }
    EXPECT_EQ(printed, kRows);
}

// Without a location column, the session moves to left edge 0, so row 1 shows "35" there.
TEST(SetReport, aStoresSetPrintsTheSessionOnlyAndASessionAfterASetPrintsAsBefore) {
    PrintedSet set(false);
    const PageContent first = set.log.build().page(0);
    EXPECT_TRUE(itemsWithText(first, "Location").empty());
    const auto rowOne = itemsWithText(first, "Row 1");
    ASSERT_EQ(rowOne.size(), 1u);
    EXPECT_EQ(textBeside(first, *rowOne[0], 0.0), "35");

    PrintedLog plain;
    plain.appendRows(kRows);
    // The print table is reshaped to the plain session's column count before new rows go in, so
    // the rows left from the set are not laid out with the set's columns.
    shapePrintTable(set.log.tables.vtblPrint, kSessionColumnCount);
    set.log.appendRows(kRows);
    // The subject is overwritten before building, so the set's description cannot carry over into
    // the rebuilt pages.
    set.log.repBTNLog.setSubject({QStringLiteral("Harbour Street"), QStringLiteral("12")});
    const BuiltReport& before = plain.build();
    const BuiltReport& after = set.log.build();
    // The same page count and equal content on every page show that the earlier set print leaves
    // nothing behind.
    ASSERT_EQ(after.pageCount(), before.pageCount());
    for (int page = 0; page < before.pageCount(); ++page) {
        EXPECT_EQ(after.page(page), before.page(page)) << "page " << page;
    }
}

}  // namespace
}  // namespace clavix::testing
