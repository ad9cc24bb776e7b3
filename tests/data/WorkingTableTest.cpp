#include <gtest/gtest.h>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::TempFolder;

TEST(WorkingTable, openCloseClearAndAppend) {
    WorkingTable table(
        "vtblTest",
        {{"A", FieldKind::SmallInt, 0}, {"B", FieldKind::String, 3}, {"C", FieldKind::Date, 0}},
        {"A", "B"});
    table.Open();
    EXPECT_EQ(table.fieldCount(), 2);
    table.AppendRecord({Value::smallInt(1), Value::text("abcdef")});
    table.AppendRecord({Value::smallInt(2)});
    EXPECT_EQ(table.RecordCount(), 2u);
    table.First();
    EXPECT_EQ(table.FieldByName("B"), Value::text("abc"));
    table.Next();
    EXPECT_TRUE(table.Fields(1).isNull());
    EXPECT_THROW((void)table.FieldByName("C"), DbError);
    table.Next();
    EXPECT_TRUE(table.Eof());

    table.Clear();
    EXPECT_TRUE(table.isActive());
    EXPECT_EQ(table.RecordCount(), 0u);
    table.AppendRecord({Value::smallInt(3)});
    table.Close();
    EXPECT_EQ(table.RecordCount(), 0u);
    EXPECT_THROW(table.AppendRecord({Value::smallInt(4)}), DbError);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0u);
}

TEST(WorkingTable, assignKeepsTheOpenStateAndNarrowsTextFields) {
    TempFolder folder;
    tools::DbfWriter writer({{"EMP_NO", 'N', 4, 0}, {"EMP_NAME", 'C', 10, 0}});
    writer.addRecord({"   1", "Ann"});
    writer.addRecord({"   2", "Bob"});
    writer.writeTo(folder / "EMPLOYEE.DBF");
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    const ClosesOnExit closer(tables.tblEmp);
    tables.tblEmp.Open();

    tables.vtblEMP.Assign(tables.tblEmp);
    EXPECT_FALSE(tables.vtblEMP.isActive());
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 0u);

    tables.vtblEMP.Open();
    tables.vtblEMP.Assign(tables.tblEmp);
    EXPECT_TRUE(tables.vtblEMP.isActive());
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 2u);
    EXPECT_EQ(tables.vtblEMP.FieldByName("EMP_NAME"), Value::text("Ann"));
    EXPECT_EQ(tables.vtblEMP.column(1).def().size, 10);
}

TEST(WorkingTable, locateFindsTheFirstMatchIncludingNull) {
    WorkingTable table("vtblTest", {{"K", FieldKind::SmallInt, 0}, {"V", FieldKind::String, 5}});
    table.Open();
    table.AppendRecord({Value::smallInt(1), Value::text("a")});
    table.AppendRecord({Value(), Value::text("b")});
    table.AppendRecord({Value::smallInt(1), Value::text("c")});
    table.AppendRecord({Value(), Value::text("d")});
    EXPECT_EQ(table.locate(0, Value::smallInt(1)), 0u);
    EXPECT_EQ(table.locate(0, Value()), 1u);
    EXPECT_EQ(table.locate(0, Value::number(1.0)), 0u);
    EXPECT_EQ(table.locate(0, Value::smallInt(2)), std::nullopt);
}

}  // namespace
}  // namespace clavix
