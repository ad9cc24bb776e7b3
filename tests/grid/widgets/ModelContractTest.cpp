/*
 * Checks that LogGridModel keeps Qt's item-model contract while the engine filters, groups,
 * expands and reloads. The fixture appends six records over three POS modes to a session table and
 * builds a grid on it. The first test runs QAbstractItemModelTester through every kind of change;
 * the second watches signals and the selection as a group opens and closes.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "EngineFixture.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"

namespace clavix::testing {
namespace {

// Three POS modes: "Bar" with two records, "Tables" with one, "Tabs" with three.
class ModelContractTest : public ::testing::Test {
protected:
    ModelContractTest() {
        for (const auto& [mode, name] :
             std::vector<std::pair<const char*, const char*>>{{"Tabs", "Beer"},
                                                              {"Bar", "Wine"},
                                                              {"Tables", "Soup"},
                                                              {"Tabs", "Cider"},
                                                              {"Bar", "Gin"},
                                                              {"Tabs", "Stout"}}) {
            // Every record is station 1, so the station filter below keeps all six.
            append(*table, {.stn = small(1), .name = text(name), .transType = text(mode)});
        }
        grid.resize(600, 300);
    }

    QString button(int row) const { return model.index(row, kButton).data().toString(); }
    std::vector<QString> selectedButtons() const {
        std::vector<QString> buttons;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (view.selectionModel()->isRowSelected(row, {})) {
                buttons.push_back(button(row));
            }
        }
        return buttons;
    }

    std::unique_ptr<WorkingTable> table = makeSessionTable();
    LogGrid grid{*table};
    LogGridEngine& engine = *grid.engine();
    LogGridModel& model = *grid.model();
    LogGridView& view = *grid.viewBTNLog();
};

TEST_F(ModelContractTest, theModelTesterFindsNothingWrongThroughEveryKindOfChange) {
    // Fatal mode ends the test at the first broken contract rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    engine.setFilter({GroupOperator::And, {equal(kStation, small(1))}});
    engine.setGrouping({kPosMode, kButton});
    engine.setExpanded(0, true);
    engine.setExpanded(1, true);
    engine.setExpanded(0, false);
    engine.setAllExpanded(true);
    engine.setAllExpanded(false);
    view.setCurrentIndex(model.index(0, kButton));
    // From the Bar group row, 's' finds Soup inside the collapsed Tables group, which opens.
    QTest::keyClick(&view, 's');  // lands in a collapsed group
    EXPECT_EQ(view.currentIndex().data().toString(), "Soup");
    // Appending, unfiltering, ungrouping and closing each change rows under the tester.
    append(*table, {.name = text("Tea"), .transType = text("Bar")});
    engine.setFilterActive(false);
    engine.setGrouping({});
    table->Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelContractTest, openingAGroupInsertsItsRowsAndTheSelectionStays) {
    engine.setGrouping({kPosMode});
    ASSERT_EQ(model.rowCount(), 3);  // Bar, Tables, Tabs
    // Tabs, row 2, holds Beer, Cider and Stout: 3 + 3 = 6 rows, its records at 3 to 5.
    engine.setExpanded(2, true);
    ASSERT_EQ(model.rowCount(), 6);
    QItemSelection chosen;
    chosen.select(model.index(3, 0), model.index(4, kTransNo));
    view.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->setCurrentIndex(model.index(4, kButton), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(selectedButtons(), (std::vector<QString>{"Beer", "Cider"}));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The selection is set again after the move, since setCurrentIndex also changes the view's
    // selection.
    view.setCurrentIndex(model.index(0, 0));
    view.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&view, Qt::Key_Right);  // opens "Bar" from the keyboard
    // Opening Bar is one insert of rows 1 to 2, not a reset, and the selection moves down with
    // Beer and Cider.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(selectedButtons(), (std::vector<QString>{"Beer", "Cider"}));
    EXPECT_TRUE(model.index(0, 0).data(LogGridModel::GroupExpandedRole).toBool());

    // Closing it is one removal, and neither step resets the model.
    engine.setExpanded(0, false);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(selectedButtons(), (std::vector<QString>{"Beer", "Cider"}));
    EXPECT_EQ(resets.count(), 0);
}

}  // namespace
}  // namespace clavix::testing
