/*
 * Tests the grid from data to screen: LogTables loads session and employee tables from DBF files,
 * LogGridEngine filters, groups and expands the session table's rows, LogGridModel shows the
 * engine's rows as a Qt item model, and LogGridView and LogGrid draw them and handle keys and
 * mouse. The fixture writes a three-record session and an employee file into a temporary folder,
 * makes it the current directory and points the data path there; each test calls load to copy both
 * tables in.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "AppFixture.h"
#include "DisplayText.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"
#include "LogTables.h"

namespace clavix {
namespace {

// Indexes into the model's columns, in the grid's column order from Date on.
enum GridColumnIndex { kDate, kTime, kPrompt, kButton, kOrder, kEmp, kEmpName, kStation, kMode };

// The data layer as a load leaves it, read from a fixture folder.
class LogGridModelTest : public ::testing::Test {
protected:
    LogGridModelTest() {
        // The data path is given relative to the current directory, so the current directory is
        // set to the fixture folder first.
        std::filesystem::current_path(folder.path());
        testing::writeEmployees(folder.path(), {{7, "Zo\xEB Brown"}});  // Windows-1252
        testing::writeSession(folder / "BTN00001.DBF", {{7, 1, "Enter PIN", "Sign On"},
                                                        {54, 4, "Order Type", "Dine In"},
                                                        {7, 9, "", "Clock Out"}});
        tables.dbTovan.setDataPath(".\\");
    }

    void load() {
        tables.copyEmployees();
        tables.copySession("BTN00001.DBF");
    }

    QString cell(int row, int column) const {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }

    testing::TempFolder folder;
    LogTables tables;
    // The engine and model are declared after tables, so they are built after it and destroyed
    // before it.
    LogGridEngine engine{tables.vtblBTN};
    LogGridModel model{engine};
};

TEST_F(LogGridModelTest, showsEachRecordThroughTheDisplayText) {
    load();
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 11);

    EXPECT_EQ(cell(0, kDate), shortDateText(Date::fromYmd(2026, 12, 11)));
    EXPECT_EQ(cell(0, kTime), "06:00:00");
    EXPECT_EQ(cell(0, kPrompt), "Enter PIN");
    EXPECT_EQ(cell(0, kButton), "Sign On");
    EXPECT_EQ(cell(0, kOrder), "1");
    EXPECT_EQ(cell(0, kEmp), "7");
    EXPECT_EQ(cell(0, kEmpName), "Zoë Brown");
    EXPECT_EQ(cell(0, kStation), "1");
    EXPECT_EQ(cell(0, kMode), "Tables");
    EXPECT_EQ(cell(1, kMode), "Delivery / Quick Srv");
    // Names that resolve to nothing show as nothing.
    EXPECT_EQ(cell(1, kEmpName), "");
    EXPECT_EQ(cell(2, kMode), "");
    EXPECT_EQ(cell(2, kPrompt), "");

    const auto alignment = [&](int column) {
        return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Numbers align right and text aligns left.
    EXPECT_TRUE(alignment(kEmp) & Qt::AlignRight);
    EXPECT_TRUE(alignment(kPrompt) & Qt::AlignLeft);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(LogGridModelTest, followsTheTableThroughLoadsAndCloses) {
    // The spy is attached before the first load, so it sees the reset the load causes.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 0);
    load();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_GT(resets.count(), 0);

    tables.vtblBTN.Close();
    // Closing the table empties the model with no load, and a cell out of range reads as empty.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(cell(0, kPrompt), "");
}

// A model and engine destroyed first must leave the table so that a later load still fills the
// fixture's own model.
TEST_F(LogGridModelTest, aModelGoneBeforeItsTableLeavesTheTableUsable) {
    {
        LogGridEngine shortLivedEngine(tables.vtblBTN);
        const LogGridModel shortLived(shortLivedEngine);
    }
    load();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(LogGridModelTest, showsTheEnginesFilteredAndGroupedRows) {
    load();
    FilterGroup root;
    // Employee 7 keeps the first and third records.
    root.children.emplace_back(
        FilterCondition::compare(kEmp, FilterOperator::Equal, Value::smallInt(7)));
    engine.setFilter(root);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(1, kButton), "Clock Out");

    engine.setGrouping({kMode});
    ASSERT_EQ(model.rowCount(), 2);  // two collapsed groups: no mode, then "Tables"
    EXPECT_TRUE(model.index(0, 0).data(LogGridModel::IsGroupRowRole).toBool());
    EXPECT_EQ(model.index(1, 0).data(LogGridModel::GroupTextRole).toString(), "POS Mode : Tables");
    // Group rows carry their text in a role of their own and none in data cells.
    EXPECT_EQ(cell(1, kButton), "");

    // Expanding group row 1 puts its one record right below it, making 3 rows.
    engine.setExpanded(1, true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.index(1, 0).data(LogGridModel::GroupExpandedRole).toBool());
    EXPECT_EQ(cell(2, kButton), "Sign On");
}

TEST_F(LogGridModelTest, groupRowsOpenAndCloseFromTheKeyboardAndMouse) {
    load();
    LogGrid grid(tables.vtblBTN);
    grid.resize(600, 300);
    grid.engine()->setGrouping({kMode});
    LogGridView& view = *grid.viewBTNLog();
    // Unfiltered, the three records fall into three collapsed groups.
    ASSERT_EQ(view.model()->rowCount(), 3);

    view.setCurrentIndex(view.model()->index(1, 0));
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.model()->rowCount(), 4);
    // Expanding from the keyboard leaves the current row on the group row.
    EXPECT_EQ(view.currentIndex().row(), 1);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(view.model()->rowCount(), 3);

    const QRect second = view.visualRect(view.model()->index(2, 3));
    // A double-click on a cell of group row 2 expands it; a single click at x 6 on that row
    // collapses it again.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(view.model()->rowCount(), 4);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(6, second.center().y()));
    EXPECT_EQ(view.model()->rowCount(), 3);
}

TEST(LogGridView, showsNoDataToDisplayWhileItHasNoRow) {
    testing::TempFolder folder;
    LogTables tables;
    LogGridEngine engine(tables.vtblBTN);
    LogGridModel model(engine);
    LogGridView view;
    view.setModel(&model);
    view.resize(400, 200);

    const auto dataArea = [&] {
        // Only the top 30 pixel rows are grabbed, where the text is drawn.
        return view.viewport()->grab().toImage().copy(0, 0, view.viewport()->width(), 30);
    };
    const QImage withText = dataArea();
    const QRgb background = withText.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < withText.height() && !drawn; ++y) {
        for (int x = 0; x < withText.width() && !drawn; ++x) {
            // Any pixel that differs from the top-left corner counts as drawn, so a plain
            // background fails.
            drawn = withText.pixel(x, y) != background;
        }
    }
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace clavix
