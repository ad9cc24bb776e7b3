/*
 * Checks that ClipboardBytes, which appends each copied row's bytes to a std::string, gives
 * exactly the rows of the engine's clipboardText once that QString is turned into UTF-8. Both
 * helpers take every visible row and drop the caption line, so only row lines are compared, each
 * starting with CR LF. Awkward values include extreme small ints, negative zero, very large and
 * tiny floats, quotes, tabs, CR LF inside a cell, high bytes and blank cells. They are run through
 * three column selections and then through grouped, expanded rows.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ClipboardBytes.h"
#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

// The bytes of every visible row, each after a CR LF, as the byte formatter makes them.
std::string rowsAsBytes(const LogGridEngine& engine, const std::vector<int>& header) {
    // A single range from row 0 to the last visible row copies the whole grid in display order.
    const CopiedRows rows = engine.copiedRows(header, {{0, engine.visibleRowCount() - 1}});
    ClipboardBytes bytes(engine.boundColumns(), header);
    std::string text;
    for (std::size_t line = 0; line < rows.lineCount(); ++line) {
        // The separator goes before each line rather than after it, so the text starts with CR LF
        // and has none at its end. This matches what follows the caption in clipboardText.
        text += "\r\n";
        bytes.appendLine(text, rows, line);
    }
    return text;
}

// The same rows as the clipboard's text gives them in UTF-8, past its caption line.
std::string rowsAsCopied(const LogGridEngine& engine, const std::vector<int>& header) {
    const std::string copied =
        engine.clipboardText(header, std::vector<RowRange>{{0, engine.visibleRowCount() - 1}})
            .toStdString();
    // Cutting at the first CR LF keeps that separator, so both strings begin the same way and the
    // caption line is never compared.
    return copied.substr(copied.find("\r\n"));
}

TEST(ClipboardBytes, givesTheClipboardsBytesForAwkwardValues) {
    const std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.date = day(1899, 12, 31),
         .time = text("23:59:59"),
         .emp = small(-32768),
         .stn = small(32767),
         .billNo = number(-0.0),
         .area = small(-1),
         .tranId = number(-12.75),
         .prompt = text("say \"no\"\tor 'yes', ; |"),
         .name = text("\x80 5 \x81\x8d\x9f\xe9\xff"),
         .empName = text("O'Brien, \"Mo\""),
         .transType = text("Tabs")},
        {.date = day(1900, 1, 1), .billNo = number(0.1), .tranId = number(1e-7)},
        {.date = day(1999, 12, 31),
         .time = text(""),
         .billNo = number(123456789.125),
         .tranId = number(1e20),
         .name = text("\x80 5 \x81\x8d\x9f\xe9\xff")},
        {.date = day(2000, 1, 1),
         .billNo = number(9007199254740993.0),
         .tranId = number(-1.0 / 3.0),
         .prompt = text("\r\n")},
        {.date = day(2099, 12, 31), .billNo = number(-4503599627370495.5)},
        {.date = day(2000, 1, 1), .transType = text("Tables")},
        {},
    });
    LogGridEngine engine{*table};
    std::vector<int> everyColumn(gridColumns.size());
    std::iota(everyColumn.begin(), everyColumn.end(), 0);
    // The three headers are every column in grid order, a short header that repeats kButton out of
    // order, and a single column.
    const std::vector<std::vector<int>> headers = {
        everyColumn, {kTransNo, kButton, kDate, kButton}, {kOrderNo}};
    for (const auto& header : headers) {
        // Tags any failure with the header's length, which differs for each of the three headers.
        SCOPED_TRACE(header.size());
        EXPECT_EQ(rowsAsBytes(engine, header), rowsAsCopied(engine, header));
    }
    // Group lines too, with a group's rows opened.
    engine.setGrouping({kPosMode, kDate});
    engine.setAllExpanded(true);
    EXPECT_EQ(rowsAsBytes(engine, everyColumn), rowsAsCopied(engine, everyColumn));
}

}  // namespace
}  // namespace clavix::testing
