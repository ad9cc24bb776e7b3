/*
 * Tests the report builder through the PrintedLog fixture. The parameterised suite fixes where
 * pages break for a given row count and filter, and checks that every second row is shaded across
 * pages. Other tests pin the title, header, row and footer texts and their positions, and check
 * that a wide value keeps to one line. Further tests cover the subject line on page one, the
 * reason given when nothing prints, and whether brackets in a filter are expanded. The last ones
 * show that rebuilding gives equal pages, that built pages keep their rows when the print table
 * grows, and that new page settings rebuild the report.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "ReportBuilder.h"
#include "ReportFixture.h"
#include "TextLayout.h"

namespace clavix::testing {
namespace {

// Both ends are included: rowNames(26, 30) gives Row 26 to Row 30.
QStringList rowNames(int first, int last) {
    QStringList names;
    for (int row = first; row <= last; ++row) {
        names << QStringLiteral("Row %1").arg(row);
    }
    return names;
}

// Keeps even numbers only, because shading counts from Row 1 across page breaks: page 2 of 30 rows
// shades 26, 28 and 30.
QStringList evenRows(int first, int last) {
    QStringList names;
    for (int row = first; row <= last; ++row) {
        if (row % 2 == 0) {
            names << QStringLiteral("Row %1").arg(row);
        }
    }
    return names;
}

struct PageBreakCase {
    int rows;
    QString filter;
    // One entry per page, giving the last row number printed there; its size is the page count
    // expected.
    std::vector<int> lastRowOfPage;
};

class PageBreaks : public ::testing::TestWithParam<PageBreakCase> {};

TEST_P(PageBreaks, fillPagesAndShadeEverySecondRowAcrossThem) {
    const PageBreakCase& given = GetParam();
    PrintedLog log;
    log.appendRows(given.rows);
    const BuiltReport& report = log.build(given.filter);

    ASSERT_EQ(report.pageCount(), static_cast<int>(given.lastRowOfPage.size()));
    int first = 1;
    for (int page = 0; page < report.pageCount(); ++page) {
        const int last = given.lastRowOfPage[static_cast<std::size_t>(page)];
        const PageContent content = report.page(page);
        EXPECT_EQ(rowsOn(content), rowNames(first, last)) << "page " << page + 1;
        EXPECT_EQ(shadedRowsOn(content), evenRows(first, last)) << "page " << page + 1;
        EXPECT_EQ(
            itemsWithText(content,
                          QStringLiteral("Page %1 of %2").arg(page + 1).arg(report.pageCount()))
                .size(),
            1u);
        // Numbering runs on across pages: each page starts one after the last page ended.
        first = last + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageBreaks,
    ::testing::Values(PageBreakCase{1, "<Filter is Empty>", {1}},
                      PageBreakCase{25, "<Filter is Empty>", {25}},
                      PageBreakCase{26, "<Filter is Empty>", {25, 26}},
                      PageBreakCase{53, "<Filter is Empty>", {25, 53}},
                      PageBreakCase{54, "<Filter is Empty>", {25, 53, 54}},
                      PageBreakCase{85, "<Filter is Empty>", {25, 53, 81, 85}},
                      // Two lines in the filter's 103 mm leave room for 24 rows on page 1.
                      PageBreakCase{25,
                                    "(POS Mode = Tabs or POS Mode = Tables) and Button Pressed "
                                    "like '%Flat%' and Employee Name = Ann Lee",
                                    {24, 25}},
                      PageBreakCase{53, "first line\nsecond line", {24, 52, 53}}));

// Pages follow the print table, not the appended rows: once vtblPrint is cleared, three appended
// rows still give no page.
TEST(ReportBuilder, noRowsGiveNoPage) {
    PrintedLog log;
    EXPECT_TRUE(log.build().isEmpty());
    log.appendRows(3);
    log.tables.vtblPrint.Clear();
    EXPECT_EQ(log.build().pageCount(), 0);
}

TEST(ReportBuilder, printsTheTitleHeaderEveryColumnAndTheFooter) {
    PrintedLog log;
    log.appendRows(1);
    log.tables.vtblPrint.AppendRecord({});
    // The second record is all nulls, and the filter text shows in the title.
    const PageContent page = log.build(QStringLiteral("Station = 2")).page(0);

    const QString date = QLocale().toString(QDate(2026, 12, 11), QLocale::ShortFormat);
    // Texts come in drawing order: title, header bar, footer, then each row's ten values.
    const QStringList expected = {
        // Title.
        "Clavix", "Station = 2", "Applied Filter:", "Harbour Street, Session No. 12",
        // Header bar.
        "Date", "Time", "POS Prompt", "Button Pressed", "Order #", "Employee # / Name", "St#",
        "POS Mode", "Area",
        // Footer.
        date, longTimeText(QTime(14, 5, 9)), "Page 1 of 1",
        // The row, in the band's order; the transaction number is not printed.
        "12/11/26", "10:00:00", "Row 1", "Flat White", "1234", "5", "Ann Lee", "2", "Tabs", "3",
        // A row of nulls prints empty boxes.
        "", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(pageTexts(page), expected);
    EXPECT_EQ(longTimeText(QTime(14, 5, 9)), "2:05:09 PM");
}

TEST(ReportBuilder, placesBandsWhereTheTemplateSays) {
    PrintedLog log;
    log.appendRows(2);
    const PageContent page = log.build().page(0);

    // A one-line filter makes the title 20 mm; the header bar sits 4 mm into its band.
    const auto& bar = std::get<RectItem>(page.items.at(4));
    EXPECT_EQ(bar.rect, QRectF(0, 24, 277, 8));
    EXPECT_EQ(bar.fill, QColor(Qt::black));
    // Row 1 sits 0.53 below the bar's bottom (32), and each row is 6 below the last.
    EXPECT_EQ(itemsWithText(page, "Row 1").at(0)->box, QRectF(37, 32.53, 60, 5));
    EXPECT_EQ(itemsWithText(page, "Row 2").at(0)->box, QRectF(37, 38.53, 60, 5));
    const auto* pageNumber = itemsWithText(page, "Page 1 of 1").at(0);
    // The footer text ends at 190, the bottom of the landscape printable area.
    EXPECT_EQ(pageNumber->box, QRectF(220, 185, 57, 5));
    EXPECT_EQ(page.settings.pageSize(), QSizeF(297, 210));

    // Right-aligned texts end at the box's inset.
    const TextItem* orderNo = itemsWithText(page, "1234").at(0);
    TextMeasures measures;
    // The baseline x plus the measured width gives where the text ends. A right-aligned value ends
    // 0.53 inside its box's right edge at 158.
    const double right =
        orderNo->lines[0].baseline.x() + measures.of(orderNo->font).width(QStringLiteral("1234"));
    EXPECT_NEAR(right, 158.0 - 0.53, 0.002);
}

TEST(ReportBuilder, showsOnlyTheFirstLineOfAValueWiderThanItsColumn) {
    PrintedLog log;
    log.appendRows(2);
    // The ninth value is wider than its column, and Row 3 sits in the eighth.
    log.tables.vtblPrint.AppendRecord({Value(), Value(), Value(), Value(), Value(), Value(),
                                       Value(), Value::text("Row 3"),
                                       Value::text("WWWWWWWW WWWWWWWWWWW")});
    const PageContent page = log.build().page(0);
    const auto items = itemsWithText(page, "WWWWWWWW");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->lines.size(), 1u);
    // The value keeps one line and its 5 mm box, so the next row still comes 6 mm below.
    EXPECT_EQ(items[0]->box.height(), 5.0);
    EXPECT_EQ(itemsWithText(page, "Row 3").at(0)->box.top() -
                  itemsWithText(page, "Row 2").at(0)->box.top(),
              6.0);
}

TEST(ReportBuilder, printsWhatTheRowsAreOfBesideTheFilterOnPageOneOnly) {
    PrintedLog log;
    log.appendRows(30);
    const BuiltReport& report = log.build();
    const PageContent first = report.page(0);
    const auto subject = itemsWithText(first, "Harbour Street, Session No. 12");
    ASSERT_EQ(subject.size(), 1u);
    // Spans from 140 to the page width of 277, beside the filter, on page one only.
    EXPECT_EQ(subject[0]->box, QRectF(140, 15, 137, 5));
    EXPECT_TRUE(itemsWithText(report.page(1), "Harbour Street, Session No. 12").empty());
    EXPECT_EQ(report.subject(), (ReportSubject{"Harbour Street", "12"}));

    const struct {
        ReportSubject subject;
        const char* line;
    } lines[] = {{{"Harbour Street", "12"}, "Harbour Street, Session No. 12"},
                 {{"", "7"}, "Session No. 7"},
                 {{"STORE01", ""}, "STORE01"},
                 {{}, ""}};
    for (const auto& given : lines) {
        EXPECT_EQ(subjectLine(given.subject), given.line);
    }
}

TEST(ReportBuilder, saysWhyNothingPrints) {
    const struct {
        std::size_t sessionRecords;
        std::size_t passingRecords;
        std::size_t printedRows;
        const char* why;
    } cases[] = {{10, 4, 4, ""},
                 {0, 0, 0, "No rows to print: the session has no records"},
                 {10, 0, 0, "No rows to print: no record passes the filter"},
                 {10, 4, 0, "No rows to print: every group is collapsed"}};
    for (const auto& given : cases) {
        EXPECT_EQ(
            nothingToPrintReason(given.sessionRecords, given.passingRecords, given.printedRows),
            given.why);
    }
}

TEST(ReportBuilder, printsBracketsInTheFilterAsTheyStand) {
    PrintedLog log;
    log.appendRows(1);
    // Bracketed words are not replaced with a date or page number.
    const PageContent page = log.build(QStringLiteral("Button Pressed = [Date] [Page#]")).page(0);
    EXPECT_EQ(itemsWithText(page, "Button Pressed = [Date] [Page#]").size(), 1u);
}

TEST(ReportBuilder, buildingAgainGivesTheSamePages) {
    PrintedLog log;
    log.appendRows(30);
    const PageContent first = log.build().page(1);
    EXPECT_EQ(log.build().page(1), first);
    // Page 2 of 30 rows starts at 26, so 26, 28 and 30 are shaded.
    EXPECT_EQ(shadedRowsOn(first), evenRows(26, 30));
}

// Pages read their rows' values as they are drawn, but keep the rows they were built with.
TEST(ReportBuilder, pagesKeepTheirRowsWhenThePrintTableGrowsAfterTheBuild) {
    PrintedLog log;
    log.appendRows(30);
    const BuiltReport& report = log.build();
    // The ten rows come after the build, yet page 2 keeps rows 26 to 30 and still reads "Page 2 of
    // 2".
    log.appendRows(10);
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(rowsOn(report.page(1)), rowNames(26, 30));
    EXPECT_EQ(itemsWithText(report.page(1), "Page 2 of 2").size(), 1u);
}

TEST(ReportBuilder, pageSettingsForAllPagesRebuildWithTheNewPage) {
    PrintedLog log;
    log.appendRows(30);
    log.build();
    PageSettings portrait;
    portrait.orientation = QPageLayout::Portrait;
    // Setting page settings for all pages rebuilds the report; preparedPages then returns the new
    // pages.
    log.repBTNLog.setAllPageSettings(portrait);
    const BuiltReport& report = log.repBTNLog.preparedPages();
    // The landscape layout scaled to the portrait page's 190 mm: its footer still closes the
    // page at the bottom of the printable area.
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.page(0).settings.pageSize(), QSizeF(210, 297));
    const QRectF footer = itemsWithText(report.page(0), "Page 1 of 1").at(0)->box;
    // The landscape footer band is 6 mm with its text 1 mm into it (185 against 190), both scaled
    // by 190/277. That gives 277 − 4.116 + 0.686 ≈ 273.57.
    EXPECT_NEAR(footer.top(), 277.0 - 6.0 * 190.0 / 277.0 + 1.0 * 190.0 / 277.0, 0.01);
    EXPECT_NEAR(footer.right(), 190.0, 0.01);
}

}  // namespace
}  // namespace clavix::testing
