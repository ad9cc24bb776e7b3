/*
 * Checks TextCodes, a column of text codes stored at 1, 2 or 4 bytes a row. It widens when a code
 * reaches the current width's largest value, which stands for null. The read helper reads each row
 * by index and checks that the view passed to visit reads the same codes. The last test checks
 * that a Column holding only a few distinct texts keeps its codes at one byte a row.
 */
#include "TextCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Column.h"

namespace clavix {
namespace {

constexpr std::uint32_t kNull = TextCodes::kNullCode;

std::vector<std::uint32_t> read(const TextCodes& codes) {
    std::vector<std::uint32_t> all;
    for (std::size_t row = 0; row < codes.size(); ++row) {
        all.push_back(codes[row]);
    }
    // The visited view reads the same codes as the row-at-a-time one.
    codes.visit([&all](const auto& view) {
        for (std::size_t row = 0; row < view.size(); ++row) {
            EXPECT_EQ(view[row], all[row]) << "row " << row;
        }
    });
    return all;
}

TEST(TextCodes, widensAtEachWidthsNullValueAndKeepsEveryCodeAndNull) {
    struct Case {
        std::uint32_t code;
        std::size_t width;
    };
    // Each width's largest value stands for null, so a pool of that many texts needs the next.
    for (const Case& step :
         {Case{254, 1}, Case{255, 2}, Case{65534, 2}, Case{65535, 4}, Case{0xFFFFFFFEu, 4}}) {
        // Room for 8 rows is reserved before 4 are appended. memoryUsage must then be 8 × width;
        // for code 255 that is 16 bytes at width 2.
        TextCodes codes;
        codes.reserve(8);
        codes.append(kNull);
        codes.append(0);
        codes.append(step.code);
        codes.append(kNull);
        EXPECT_EQ(codes.width(), step.width) << step.code;
        EXPECT_EQ(read(codes), (std::vector<std::uint32_t>{kNull, 0, step.code, kNull}));
        EXPECT_EQ(codes.memoryUsage(), 8 * step.width) << "widening keeps the reserved room";
    }
}

// Code 300 forces width 2. Truncating to one row keeps that width, truncating beyond the size
// changes nothing, and clear returns to width 1.
TEST(TextCodes, truncateDropsRowsAndKeepsTheWidth) {
    TextCodes codes;
    for (std::uint32_t code : {3u, 300u, kNull}) {
        codes.append(code);
    }
    codes.truncate(1);
    EXPECT_EQ(codes.width(), 2u);
    EXPECT_EQ(read(codes), std::vector<std::uint32_t>{3});
    codes.truncate(5);
    EXPECT_EQ(codes.size(), 1u);
    codes.clear();
    EXPECT_EQ(codes.size(), 0u);
    EXPECT_EQ(codes.width(), 1u);
}

// appendMapped maps each part code c to map[c] and keeps null as null. narrow maps 0→10 and 1→20;
// 70000 belongs to code 2, which no row uses, so the width stays 1. wide maps 1→70000, which needs
// width 4.
TEST(TextCodes, appendMappedWidensForTheRowsOnlyAsOnePassWould) {
    TextCodes part;
    part.append(0);
    part.append(kNull);
    part.append(1);

    // Code 2 of the part is in its pool but in none of its rows.
    TextCodes narrow;
    narrow.append(7);
    narrow.appendMapped(part, {10, 20, 70000});
    EXPECT_EQ(narrow.width(), 1u);
    EXPECT_EQ(read(narrow), (std::vector<std::uint32_t>{7, 10, kNull, 20}));

    TextCodes wide;
    wide.append(7);
    wide.appendMapped(part, {10, 70000, 5});
    EXPECT_EQ(wide.width(), 4u);
    EXPECT_EQ(read(wide), (std::vector<std::uint32_t>{7, 10, kNull, 70000}));
}

TEST(TextCodes, aColumnOfFewTextsTakesAByteARow) {
    Column column(FieldDef{"BTN_NAME", FieldKind::String, 20});
    column.reserve(1000);
    for (int row = 0; row < 1000; ++row) {
        // Only two distinct texts over 1000 rows, so every code fits in a byte; row 999 is odd and
        // reads "Cash".
        column.appendText(row % 2 == 0 ? "Void" : "Cash");
    }
    column.appendNull();
    EXPECT_EQ(column.textCodes().width(), 1u);
    EXPECT_EQ(column.text(999), "Cash");
    EXPECT_TRUE(column.isNull(1000));
    EXPECT_EQ(column.textCode(1000), Column::kNullCode);
}

}  // namespace
}  // namespace clavix
