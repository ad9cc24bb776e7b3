/*
 * Tests DbfWriter by writing files to a temporary folder and reading them back through DbfFile and
 * DiskTable. The shared salesTable has one full record and one flagged record whose name is too
 * long and which gives only two of its four values. The checks cover the header fields, the
 * lengths and field offsets, the end marker, an overridden record count, and the refusal of field
 * specs and values that do not fit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "DbfFile.h"
#include "DbfWriter.h"
#include "DiskTable.h"
#include "TempFolder.h"

namespace clavix::tools {
namespace {

using testing::TempFolder;

DbfWriter salesTable() {
    DbfWriter table({{"NAME", 'C', 10}, {"QTY", 'N', 4}, {"PRICE", 'N', 8, 2}, {"SOLD", 'D', 8}});
    table.addRecord(
        {dbfText("Flat White", 10), dbfInteger(3, 4), dbfNumber(4.5, 8, 2), dbfDate(2026, 12, 11)});
    // The true flag puts '*' in the record's first byte; the name is longer than 10, and PRICE and
    // SOLD are left out.
    table.addRecord({"A very long name", dbfInteger(-2, 4)}, true);
    return table;
}

// Builds a DiskTable field declaration with its optional part left empty.
DeclaredField declared(std::string name, FieldKind kind, int size = 0) {
    return {{std::move(name), kind, size}, std::nullopt};
}

TEST(DbfWriter, headerAndRecordsReadBackThroughTheReader) {
    TempFolder folder;
    DbfWriter table = salesTable();
    // The version and last-update date are set explicitly so the header bytes can be checked.
    table.setVersion(0x83);
    table.setLastUpdate(2026, 12, 11);
    table.writeTo(folder / "SALES.DBF");

    const auto file = DbfFile::open(folder / "SALES.DBF");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->version(), 0x83);
    EXPECT_EQ(file->lastUpdateYear(), 2026);
    EXPECT_EQ(file->lastUpdateMonth(), 12);
    EXPECT_EQ(file->lastUpdateDay(), 11);
    EXPECT_EQ(file->headerRecordCount(), 2u);
    EXPECT_EQ(file->recordCount(), 2u);
    // A 32-byte file header, one 32-byte descriptor per field and one terminator byte: 161.
    EXPECT_EQ(file->headerLength(), 32 + 4 * 32 + 1);
    // One flag byte plus the field widths: 31.
    EXPECT_EQ(file->recordLength(), 1 + 10 + 4 + 8 + 8);
    EXPECT_EQ(table.recordLength(), file->recordLength());
    // The end marker follows the last record.
    EXPECT_EQ(file->fileSize(), file->headerLength() + 2u * file->recordLength() + 1u);

    ASSERT_EQ(file->fields().size(), 4u);
    const DbfFieldDescriptor& price = file->fields()[2];
    EXPECT_EQ(price.name, "PRICE");
    EXPECT_EQ(price.type, 'N');
    EXPECT_EQ(price.width, 8);
    EXPECT_EQ(price.decimals, 2);
    // PRICE starts after the flag byte, NAME's 10 and QTY's 4: 15.
    EXPECT_EQ(price.offset, 15u);

    std::vector<char> records;
    ASSERT_EQ(file->readRecords(0, 2, records), 2u);
    // An unflagged record starts with a space.
    EXPECT_EQ(records[0], ' ');
    EXPECT_EQ(records[file->recordLength()], '*');
}

TEST(DbfWriter, valuesReadBackThroughADiskTable) {
    TempFolder folder;
    salesTable().writeTo(folder / "SALES.DBF");
    DataFolder data("dbTest");
    // folderText gives the folder with a trailing separator, the form setDataPath is fed.
    data.setDataPath(folder.folderText());
    DiskTable table("tblSales", data, "SALES",
                    {declared("NAME", FieldKind::String, 10), declared("QTY", FieldKind::SmallInt),
                     declared("PRICE", FieldKind::Float), declared("SOLD", FieldKind::Date)},
                    false);
    table.Open();

    // After Open the table stands on the first record.
    EXPECT_EQ(table.FieldByName("NAME"), Value::text("Flat White"));
    EXPECT_EQ(table.FieldByName("QTY"), Value::smallInt(3));
    EXPECT_EQ(table.FieldByName("PRICE"), Value::number(4.5));
    EXPECT_EQ(table.FieldByName("SOLD"), Value::date(Date::fromYmd(2026, 12, 11)));
    table.Next();
    // Cut to the width; the values left out are blank, which reads as no value.
    EXPECT_EQ(table.FieldByName("NAME"), Value::text("A very lon"));
    EXPECT_EQ(table.FieldByName("QTY"), Value::smallInt(-2));
    EXPECT_TRUE(table.FieldByName("PRICE").isNull());
    EXPECT_TRUE(table.FieldByName("SOLD").isNull());
    table.Next();
    // Stepping past the second record reaches Eof; the flagged record was read, not skipped.
    EXPECT_TRUE(table.Eof());
}

TEST(DbfWriter, headerCountOverrideAndNoEndMarker) {
    TempFolder folder;
    DbfWriter table = salesTable();
    // The header claims 5 records while only 2 are written.
    table.setHeaderRecordCount(5);
    table.setEndMarker(false);
    table.writeTo(folder / "SALES.DBF");

    const auto file = DbfFile::open(folder / "SALES.DBF");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->headerRecordCount(), 5u);
    // The reader trusts the records the file holds, not the header's claim.
    EXPECT_EQ(file->recordCount(), 2u);
    // Without the end marker the file ends right after the last record.
    EXPECT_EQ(file->fileSize(), file->headerLength() + 2u * file->recordLength());
    // bytes() gives the same image that writeTo put on disk.
    EXPECT_EQ(table.bytes().size(), file->fileSize());
}

TEST(DbfWriter, rejectsWhatDoesNotFitItsSlot) {
    // A twelve-character name, a width over 255, negative decimals and 300 fields of width 250 are
    // refused when the writer is built.
    EXPECT_THROW(DbfWriter({{"TWELVE_CHARS", 'C', 1}}), std::invalid_argument);
    EXPECT_THROW(DbfWriter({{"WIDE", 'C', 256}}), std::invalid_argument);
    EXPECT_THROW(DbfWriter({{"NEGATIVE", 'N', 4, -1}}), std::invalid_argument);
    EXPECT_THROW(DbfWriter(std::vector<DbfFieldSpec>(300, {"F", 'C', 250})), std::invalid_argument);

    DbfWriter table({{"ONLY", 'C', 1}});
    // More values than fields, a year before 1900 and a path in a missing folder fail only when
    // used.
    EXPECT_THROW(table.addRecord({"a", "b"}), std::invalid_argument);
    EXPECT_THROW(table.setLastUpdate(1899, 1, 1), std::invalid_argument);
    EXPECT_THROW(table.writeTo("/nonexistent-folder/X.DBF"), std::runtime_error);
}

}  // namespace
}  // namespace clavix::tools
