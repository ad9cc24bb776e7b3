/*
 * Checks LogGridEngine::clipboardText against a three-row fixture. The text is a caption line of
 * column titles, then one tab-separated line per chosen row in display order, joined by CR LF with
 * none after the last line. Rows can be chosen by an index list or by a RowRange list, and group
 * lines copy as their caption text. Rows or columns outside the grid throw.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

class ClipboardTextTest : public ::testing::Test {
protected:
    std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.date = day(2026, 12, 11),
         .time = text("09:15:02"),
         .stn = small(2),
         .billNo = number(1042),
         .name = text("VOID"),
         .transType = text("Tabs")},
        {.date = day(2026, 12, 11),
         .time = text("09:15:07"),
         .stn = small(3),
         .billNo = number(12.5),
         .transType = text("Tables")},
        {.time = text("09:16:00"),
         .stn = small(2),
         .name = text("\x80 5"),
         .transType = text("Tabs")},
    });
    LogGridEngine engine{*table};
    const std::vector<int> header{kStation, kDate, kTime, kButton, kOrderNo};
};

TEST_F(ClipboardTextTest, writesCaptionsThenSelectedRowsInDisplayOrder) {
    // Indices {2, 0} come out as row 0 and then row 2, in display order rather than the order
    // asked. Row 2 has no date and no order number, so those cells are empty and its line ends in
    // a tab.
    const QString copied = engine.clipboardText(header, std::vector<int>{2, 0});

    EXPECT_EQ(copied, QString::fromUtf8("Station\tDate\tTime\tButton Pressed\tOrder No.\r\n"
                                        "2\t12/11/26\t09:15:02\tVOID\t1042\r\n"
                                        "2\t\t09:16:00\t\u20AC 5\t"));
}

TEST_F(ClipboardTextTest, countsOverlappingRangesOnceAndCopiesGroupRowsAsTheirText) {
    engine.setGrouping({kPosMode});
    engine.setExpanded(1, true);

    // Grouping by POS mode with group 1 expanded gives the Tables caption at 0, the Tabs caption
    // at 1, and the two Tabs rows at 2 and 3. The reversed range {3, 2}, the range {0, 1} and the
    // repeated 2 together cover rows 0 to 3, and each row is copied once.
    const QString copied =
        engine.clipboardText({kTime}, std::vector<RowRange>{{3, 2}, {0, 1}, {2, 2}});

    EXPECT_EQ(copied.toStdString(),
              "Time\r\nPOS Mode : Tables\r\nPOS Mode : Tabs\r\n09:15:02\r\n09:16:00");
}

TEST_F(ClipboardTextTest, rejectsRowsAndColumnsOutsideTheGrid) {
    // An empty selection gives only the caption, with no line break at all.
    EXPECT_EQ(engine.clipboardText(header, std::vector<int>{}).count(QLatin1Char('\n')), 0);
    // Index 3 is one past the last of the three rows.
    EXPECT_THROW(engine.clipboardText(header, std::vector<int>{3}), std::out_of_range);
    EXPECT_THROW(engine.clipboardText(header, std::vector<RowRange>{{-1, 0}}), std::out_of_range);
    // Column 11 is expected to fail as an invalid argument, unlike bad rows, which throw
    // out_of_range.
    EXPECT_THROW(engine.clipboardText({kTime, 11}, std::vector<int>{0}), std::invalid_argument);
}

}  // namespace
}  // namespace clavix::testing
