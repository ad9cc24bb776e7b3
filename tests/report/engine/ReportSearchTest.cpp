/*
 * Tests the two halves of report search. The pre-layout check mayShow must never rule out a page
 * that findText finds the text on once the page is laid out; this is checked over a three-page
 * report with varied texts and case rules. ReportFinder must step page by page round the report
 * until it reaches the next hit or runs out of steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ReportFixture.h"
#include "ReportSearch.h"

namespace clavix::testing {
namespace {

// The search passes over pages it finds no text on before layout: it must never pass over a
// page that shows the text once laid out.
TEST(ReportSearch, passesOverNoPageThatShowsTheText) {
    PrintedLog log;
    log.appendRows(60);
    // Row 61's ninth field holds a carriage return; the laid-out page shows "FlatWhite" for it, so
    // the pre-layout check must still allow that page.
    log.tables.vtblPrint.AppendRecord({Value(), Value(), Value(), Value(), Value(), Value(),
                                       Value(), Value::text("Row 61"), Value::text("Flat\rWhite")});
    const BuiltReport& report = log.build(QStringLiteral("Station = 2"));
    ASSERT_EQ(report.pageCount(), 3);

    const struct {
        const char* text;
        Qt::CaseSensitivity sensitivity;
        std::vector<bool> pagesShowing;
    } cases[] = {
        {"Row 5", Qt::CaseSensitive, {true, true, true}},
        {"row 54", Qt::CaseInsensitive, {false, false, true}},
        {"row 54", Qt::CaseSensitive, {false, false, false}},
        {"FlatWhite", Qt::CaseSensitive, {false, false, true}},
        {"12/11/26", Qt::CaseSensitive, {true, true, true}},
        {"Page 2 of 3", Qt::CaseSensitive, {false, true, false}},
        {"Station = 2", Qt::CaseSensitive, {true, false, false}},
        {"Harbour Street", Qt::CaseSensitive, {true, false, false}},
        {"No such text", Qt::CaseInsensitive, {false, false, false}},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.text);
        for (int page = 0; page < report.pageCount(); ++page) {
            // Text found on the laid-out page is the truth the pre-layout check is measured
            // against.
            const bool shows = !findText(report.page(page), given.text, given.sensitivity).empty();
            EXPECT_EQ(shows, given.pagesShowing[static_cast<std::size_t>(page)]) << page;
            // A page that shows the text must be one that mayShow allows; mayShow may allow more
            // pages than that.
            EXPECT_TRUE(!shows || report.mayShow(page, given.text, given.sensitivity)) << page;
        }
        // Across the whole report the check must be exact: mayShow rules out all three pages
        // exactly when no page shows the text.
        EXPECT_EQ(std::count(given.pagesShowing.begin(), given.pagesShowing.end(), true) == 0,
                  !report.mayShow(0, given.text, given.sensitivity) &&
                      !report.mayShow(1, given.text, given.sensitivity) &&
                      !report.mayShow(2, given.text, given.sensitivity));
    }
}

TEST(ReportFinder, findsTheNextHitRoundTheReportAPageAStep) {
    PrintedLog log;
    log.appendRows(60);
    const BuiltReport& report = log.build();
    ReportFinder fromTop(report, QStringLiteral("Row 27"), Qt::CaseSensitive, true, 2,
                         std::nullopt);
    EXPECT_EQ(fromTop.stepCount(), 4);
    // Each step() searches one page; done() turns true at a hit or once stepCount() steps have
    // been taken.
    while (!fromTop.done()) {
        fromTop.step();
    }
    ASSERT_TRUE(fromTop.hit());
    EXPECT_EQ(fromTop.hit()->first, 1);
    // The hit came before all 4 steps were used, so the finder stopped early.
    EXPECT_EQ(fromTop.stepsDone(), 3);

    ReportFinder absent(report, QStringLiteral("absent"), Qt::CaseSensitive, false, 1,
                        std::nullopt);
    while (!absent.done()) {
        absent.step();
    }
    EXPECT_FALSE(absent.hit());
    // With no hit, the finder spends every one of its steps before it reports done.
    EXPECT_EQ(absent.stepsDone(), absent.stepCount());
}

}  // namespace
}  // namespace clavix::testing
