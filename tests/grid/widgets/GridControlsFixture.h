/*
 * Shared fixture for the grid widget tests. Its constructor puts six presses into a session table,
 * builds a LogGrid over that table, then sizes and shows the grid. It exposes the grid's engine
 * and the main view's horizontal header, and offers helpers that drive a column's filter popup by
 * entry text and read the filter panel's description. Members are initialised in declaration
 * order: table first, then grid, which refers to it, then engine and header, which come from grid.
 * Reordering them would use an object before it is built.
 */
#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <memory>
#include <vector>

#include "ColumnFilterPopup.h"
#include "ElidedLabel.h"
#include "EngineFixture.h"
#include "FilterListModel.h"
#include "FilterPanel.h"
#include "LogGrid.h"
#include "LogGridEngine.h"

namespace clavix::testing {

// Presses at three stations in three POS modes; two have no employee name.
class GridControlsTest : public ::testing::Test {
protected:
    // The rows hold stations 1, 2 and 3 twice each. Tabs appears three times, Tables twice and Bar
    // once. A null employee becomes an empty Value, which gives the Employee Name list its blanks.
    // The "<", ">" and "&" in button names let the tests check escaping.
    GridControlsTest() {
        struct Row {
            int station;
            const char* mode;
            double order;
            const char* employee;
            const char* button;
        };
        for (const Row& row : std::vector<Row>{{1, "Tables", 100, "Ann Lee", "Soup <hot>"},
                                               {2, "Tabs", 101, "Bo Chan", "Beer & Crisps"},
                                               {3, "Tabs", 150, nullptr, "Cider"},
                                               {2, "Bar", 200, "Ann Lee", "Gin"},
                                               {3, "Tables", 250, nullptr, "Stout"},
                                               {1, "Tabs", 300, "Bo Chan", "Wine"}}) {
            append(*table, {.stn = small(row.station),
                            .billNo = number(row.order),
                            .name = text(row.button),
                            .empName = row.employee ? text(row.employee) : Value(),
                            .transType = text(row.mode)});
        }
        // The grid is shown so that its widgets have geometry and visibility for key presses, hit
        // tests and accessibility checks.
        grid.resize(900, 400);
        grid.show();
    }

    QString description() const { return grid.filterPanel()->descriptionLabel()->text(); }

    // Clicks the entries with these texts in the column's list, then closes it.
    void checkInList(int column, const std::vector<QString>& texts) {
        ColumnFilterPopup* popup = grid.openFilterList(column);
        for (const QString& wanted : texts) {
            popup->activate(rowOf(*popup, wanted));
        }
        popup->close();
    }

    // The search runs over the popup's entries by exact text. A miss records a failure and returns
    // -1 without ending the test.
    static int rowOf(const ColumnFilterPopup& popup, const QString& text) {
        for (int row = 0; row < popup.model()->rowCount(); ++row) {
            if (popup.model()->entry(row).text == text) {
                return row;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return -1;
    }

    std::unique_ptr<WorkingTable> table = makeSessionTable();
    LogGrid grid{*table};
    LogGridEngine& engine = *grid.engine();
    QHeaderView& header = *grid.viewBTNLog()->horizontalHeader();
};

}  // namespace clavix::testing
