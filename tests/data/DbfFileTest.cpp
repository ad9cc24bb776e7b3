/*
 * Checks DbfFile, the reader of dBase tables, against files built with tools::DbfWriter and then
 * damaged or reshaped byte by byte. The tests cover which damaged headers make open throw
 * DbfFormatError, where the records end when the header count, the file size and NUL-filled
 * reserved space disagree, how a record-length mismatch blocks reading but still allows inspect,
 * that appends made after open are not seen, and how field descriptors map to kinds and offsets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DbfFile.h"
#include "DbfWriter.h"
#include "TempFolder.h"

namespace clavix {
namespace {

using testing::TempFolder;

// Each record is 11 bytes: the deletion flag, NAME of 6 and QTY of 4. The header is 32 bytes, plus
// two 32-byte descriptors and a terminator byte.
tools::DbfWriter twoFieldTable(int records) {
    tools::DbfWriter writer({{"NAME", 'C', 6, 0}, {"QTY", 'N', 4, 0}});
    for (int i = 0; i < records; ++i) {
        // QTY is the last digit of i behind three spaces, e.g. "   7" for i = 7.
        writer.addRecord({"item" + std::to_string(i), "   " + std::to_string(i % 10)});
    }
    return writer;
}

void putByte(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
}

// Writes a 16-bit value low byte first, as dBase headers store it: 0x0102 becomes 02 01.
void putWord(std::string& bytes, std::size_t at, unsigned value) {
    putByte(bytes, at, value);
    putByte(bytes, at + 1, value >> 8);
}

// Every damaged header is refused as a whole; nothing is read past the file's end.
TEST(DbfFile, refusesDamagedHeaders) {
    const std::string good = twoFieldTable(3).bytes();
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"empty", ""});
    damages.push_back({"shorter than a header", good.substr(0, 31)});
    std::string headerTooLong = good;
    // Offset 8 holds the header length; 0xFFFF points past the end of the file.
    putWord(headerTooLong, 8, 0xFFFF);
    damages.push_back({"header length past the file", headerTooLong});
    std::string headerTooShort = good;
    // A header length of 32 leaves no room for the field descriptors.
    putWord(headerTooShort, 8, 32);
    damages.push_back({"header length without descriptors", headerTooShort});
    std::string noTerminator = good;
    // The terminator follows the 32-byte header and two 32-byte descriptors, at offset 96.
    noTerminator[32 + 2 * 32] = 'X';
    damages.push_back({"descriptors without terminator", noTerminator});
    std::string zeroRecordLength = good;
    // Offset 10 holds the record length.
    putWord(zeroRecordLength, 10, 0);
    damages.push_back({"record length 0", zeroRecordLength});
    std::string widthsTooWide = good;
    // Byte 16 of the second descriptor is that field's width; 200 overruns the 11-byte record.
    putByte(widthsTooWide, 32 + 32 + 16, 200);
    damages.push_back({"widths past the record length", widthsTooWide});
    std::string dbase7 = good;
    // The first byte is the version, and this value is refused as dBase 7.
    putByte(dbase7, 0, 0x04);
    damages.push_back({"dBase 7", dbase7});

    TempFolder folder;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        folder.writeBytes("T.DBF", damage.bytes);
        EXPECT_THROW(DbfFile::open(folder / "T.DBF"), DbfFormatError);
    }
    // A missing file gives no table rather than a format error.
    EXPECT_EQ(DbfFile::open(folder / "MISSING.DBF"), std::nullopt);
}

// The records end where the header's count, the file's size or a record of NUL bytes only
// ends them: a writer that grows its file ahead of writing leaves such reserved space.
TEST(DbfFile, readsTheWholeRecordsPresentAtOpen) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t expected;
        bool reserved = false;
    };
    tools::DbfWriter overCount = twoFieldTable(3);
    overCount.setHeaderRecordCount(1000);
    tools::DbfWriter underCount = twoFieldTable(3);
    underCount.setHeaderRecordCount(2);
    tools::DbfWriter noMarker = twoFieldTable(3);
    noMarker.setEndMarker(false);
    const std::string full = twoFieldTable(3).bytes();

    const std::string header = twoFieldTable(0).header();
    // real is one whole record as the writer lays it out, cut from just past the header of a
    // zero-record table.
    const std::string real = twoFieldTable(1).bytes().substr(header.size(), 11);
    const std::string nul(11, '\0');
    std::string flaggedNul = nul;
    // With a blank flag, this record is not NUL bytes only, so it counts as data.
    flaggedNul[0] = ' ';
    std::string nulFlagOnly = real;
    nulFlagOnly[0] = '\0';
    // Builds a file from the empty table's header with the 32-bit record count at offsets 4 to 7
    // replaced, low byte first.
    const auto withCount = [&](std::uint32_t count, const std::string& records) {
        std::string bytes = header + records;
        for (int i = 0; i < 4; ++i) {
            putByte(bytes, 4 + static_cast<std::size_t>(i), count >> (8 * i));
        }
        return bytes;
    };
    std::string zeros;
    // 100,000 NUL records, 1,100,000 bytes of reserved space.
    for (int i = 0; i < 100'000; ++i) {
        zeros += nul;
    }

    // In a grown tail the count says 5, but the third record is all NUL, so reading stops at 2 and
    // reports reserved space; a hole ends the records even though a real one follows it. A partial
    // NUL record is not a whole record and so is not reserved space, and with a count of 1 the NUL
    // record is never reached.
    const Case cases[] = {
        {"as written", full, 3},
        {"header counts more than the file holds", overCount.bytes(), 3},
        {"header counts fewer", underCount.bytes(), 2},
        {"no end marker", noMarker.bytes(), 3},
        {"partial trailing record", full.substr(0, full.size() - 5), 2},
        {"no records", twoFieldTable(0).bytes(), 0},
        {"count 0xFFFFFFFF over zeros", withCount(0xFFFFFFFF, zeros), 0, true},
        {"a grown tail", withCount(5, real + real + nul + nul + nul), 2, true},
        {"a hole before more records", withCount(3, real + nul + real), 1, true},
        {"a partial NUL record", withCount(3, real + real + std::string(5, '\0')), 2},
        {"blank flag over NULs", withCount(2, real + flaggedNul), 2},
        {"NUL flag before data", withCount(2, nulFlagOnly + real), 2},
        {"header counts fewer than the NULs", withCount(1, real + nul), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes("T.DBF", c.bytes);
        const auto file = DbfFile::open(folder / "T.DBF");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->recordCount(), c.expected);
        EXPECT_EQ(file->endsAtReservedSpace(), c.reserved);
        std::vector<char> buffer;
        // Asking for more records than exist returns only the count present at open.
        EXPECT_EQ(file->readRecords(0, 0xFFFFFFFF, buffer), c.expected);
    }
}

// Reading by either length would cut the fields in the wrong places, so a table whose header
// and field descriptors disagree on the record length is not read; it can still be described.
TEST(DbfFile, refusesARecordLengthThatDisagreesWithTheFields) {
    TempFolder folder;
    const std::string good = twoFieldTable(3).bytes();
    struct Case {
        const char* what;
        unsigned recordLength;
        std::string problem;
    };
    const Case cases[] = {
        {"longer than the file allows", 0xFFFF,
         "the header's record length (65535) differs from the field descriptors' (11)"},
        {"one byte longer", 12,
         "the header's record length (12) differs from the field descriptors' (11)"},
        {"shorter", 10, "the header's record length (10) differs from the field descriptors' (11)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        // Rewrites the record length at offset 10, while the descriptors still add up to 11.
        putWord(bytes, 10, c.recordLength);
        folder.writeBytes("T.DBF", bytes);
        try {
            (void)DbfFile::open(folder / "T.DBF");
            ADD_FAILURE() << "opened";
        } catch (const DbfFormatError& error) {
            EXPECT_EQ(error.what(), c.problem);
        }
        // inspect still describes the fields despite the mismatch, but it reports no records and
        // reads none.
        const auto described = DbfFile::inspect(folder / "T.DBF");
        ASSERT_TRUE(described);
        EXPECT_EQ(described->recordLengthProblem(), c.problem);
        EXPECT_EQ(described->fields().size(), 2u);
        EXPECT_EQ(described->recordCount(), 0u);
        std::vector<char> buffer;
        EXPECT_EQ(described->readRecords(0, 10, buffer), 0u);
    }
    folder.writeBytes("T.DBF", good);
    EXPECT_EQ(DbfFile::inspect(folder / "T.DBF")->recordLengthProblem(), "");
}

// The POS keeps appending while we read: what was there at open is what we read.
TEST(DbfFile, appendsAfterOpenAreNotSeenAndWritersAreNotLocked) {
    TempFolder folder;
    tools::DbfWriter writer = twoFieldTable(2);
    // Without an end marker, the appended bytes follow the last record directly, where they would
    // pass for records.
    writer.setEndMarker(false);
    writer.writeTo(folder / "T.DBF");
    const auto file = DbfFile::open(folder / "T.DBF");
    ASSERT_TRUE(file);

    std::ofstream pos(folder / "T.DBF", std::ios::binary | std::ios::app);
    ASSERT_TRUE(pos) << "the reader must not lock the file";
    // Two 11-byte records, each a blank flag, a 6-character name and a 4-character quantity.
    pos << " item9    9 item8    8";
    pos.close();

    EXPECT_EQ(file->recordCount(), 2u);
    std::vector<char> buffer;
    EXPECT_EQ(file->readRecords(0, 10, buffer), 2u);
    // Skipping the flag byte, the first record's NAME begins with item0.
    EXPECT_EQ(std::string(buffer.data() + 1, 5), "item0");
}

TEST(DbfFile, describesItsFields) {
    TempFolder folder;
    // Offsets add up from the flag byte: NAME takes bytes 1 to 6 and BILL bytes 7 to 16, so EMP
    // starts at 17.
    tools::DbfWriter writer({{"name", 'C', 6, 0},
                             {"BILL", 'N', 10, 0},
                             {"EMP", 'N', 4, 0},
                             {"PRICE", 'N', 4, 2},
                             {"MEMO", 'M', 10, 0},
                             {"ODD", 'Q', 3, 0}});
    // The only record is written flagged as deleted.
    writer.addRecord({"x"}, true);
    writer.writeTo(folder / "T.DBF");
    const auto file = DbfFile::open(folder / "T.DBF");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->fields().size(), 6u);
    // Numeric fields map by width and decimals: width 10, and width 4 with 2 decimals, are Float,
    // while width 4 with none is SmallInt; the unknown type Q has no kind.
    EXPECT_EQ(file->fields()[1].kind, FieldKind::Float);
    EXPECT_EQ(file->fields()[2].kind, FieldKind::SmallInt);
    EXPECT_EQ(file->fields()[3].kind, FieldKind::Float);
    EXPECT_EQ(file->fields()[4].kind, FieldKind::Memo);
    EXPECT_EQ(file->fields()[5].kind, std::nullopt);
    EXPECT_EQ(file->fields()[2].offset, 17u);
    // Looking up NAME finds the descriptor written as name, so the lookup ignores case.
    EXPECT_EQ(file->fieldIndex("NAME"), 0);
    EXPECT_EQ(file->fieldIndex("none"), -1);
    EXPECT_EQ(file->recordCount(), 1u) << "a deleted record is still a record";
}

}  // namespace
}  // namespace clavix
