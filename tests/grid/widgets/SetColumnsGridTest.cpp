/*
 * Checks that a grid over a set of sessions shows two columns that one session's grid lacks (13
 * against 11), and that those columns leave and come back as the table underneath is replaced.
 * Each test builds a set table from twoStores() and gives it to a LogGrid, or to a LogGridEngine
 * and a SummaryPane. It then calls replaceWith on the same table, so the live widgets must follow
 * the new content. The checks cover header order, the per-column filter list, the filter builder's
 * column box and loading a filter file, and the summary's down and across lists.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <fstream>

#include "ColumnFilterPopup.h"
#include "FilterBuilderDialog.h"
#include "FilterFile.h"
#include "FilterListModel.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"
#include "SetTableFixture.h"
#include "SummaryPane.h"
#include "SummaryTracker.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

// Three set records share one press: Harbour sessions 35 and 348, and Mall session 7. Filtering
// Location on Mall therefore leaves exactly one passing record.
std::vector<SetPress> twoStores() {
    const Press voided{.date = day(2026, 12, 11), .stn = small(2), .name = text("Void")};
    return {{"Harbour", 35, voided}, {"Harbour", 348, voided}, {"Mall", 7, voided}};
}

// The header row's captions in their order on screen.
std::vector<std::string> shownCaptions(const LogGrid& grid) {
    // The header maps each on-screen position to a logical column, so a section the user has moved
    // is listed where it now shows, not where the model keeps it.
    const QHeaderView& header = *grid.viewBTNLog()->horizontalHeader();
    std::vector<std::string> captions;
    captions.reserve(static_cast<std::size_t>(header.count()));
    for (int visual = 0; visual < header.count(); ++visual) {
        captions.push_back(
            grid.model()
                ->headerData(header.logicalIndex(visual), Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .toStdString());
    }
    return captions;
}

TEST(SetColumnsGrid, standFirstWhileASetIsLoadedAndLeaveWithIt) {
    auto table = makeSetTable(twoStores());
    LogGrid grid(*table);
    grid.resize(1200, 300);
    const std::vector<std::string> setCaptions{
        "Location",       "Session No.", "Date",    "Time",          "POS Prompt",
        "Button Pressed", "Order No.",   "Emp No.", "Employee Name", "Station",
        "POS Mode",       "Area",        "Trans #"};
    // With a set loaded, Location and Session No. stand ahead of the eleven columns one session
    // has.
    EXPECT_EQ(shownCaptions(grid), setCaptions);
    EXPECT_EQ(grid.model()->index(1, kSessionNo).data().toString(), "348");

    // The user moves Time first; one session then loads, and a set again.
    grid.viewBTNLog()->horizontalHeader()->moveSection(3, 0);
    // One session replaces the set: the count drops to 11, and the user's move of Time to the
    // front survives the change.
    table->replaceWith(std::move(*makeSessionTable({{.stn = small(2)}})));
    EXPECT_EQ(grid.model()->columnCount(), 11);
    EXPECT_EQ(shownCaptions(grid)[0], "Time");
    EXPECT_EQ(shownCaptions(grid).size(), 11u);
    // The set comes back; the expected order puts Session No. first and the user's Time right
    // after it.
    table->replaceWith(std::move(*makeSetTable(twoStores(), false)));
    EXPECT_EQ(shownCaptions(grid)[0], "Session No.");
    EXPECT_EQ(shownCaptions(grid)[1], "Time");
}

TEST(SetColumnsGrid, haveFilterListsAndTheBuilderOffersThemOnlyWithASet) {
    auto table = makeSetTable(twoStores());
    LogGrid grid(*table);
    // The popup's list holds each distinct value of the column, so both store names must appear.
    ColumnFilterPopup* popup = grid.openFilterList(kLocation);
    QStringList entries;
    for (int row = 0; row < popup->model()->rowCount(); ++row) {
        entries << popup->model()->index(row, 0).data().toString();
    }
    EXPECT_TRUE(entries.contains("Harbour") && entries.contains("Mall"))
        << entries.join('|').toStdString();
    emit popup->valuesChecked(kLocation, {text("Mall")});
    EXPECT_EQ(grid.engine()->passingRecordCount(), 1u);
    popup->close();

    // The builder's combo index equals the column number, so kLocation picks out the Location
    // entry.
    std::unique_ptr<FilterBuilderDialog> builder(grid.makeFilterBuilder());
    EXPECT_EQ(builder->columnBox()->count(), 13);
    EXPECT_EQ(builder->columnBox()->itemText(kLocation), "Location");

    // The same file on one session's grid is refused whole, saying why.
    TempFolder folder;
    const auto path = folder.path() / "harbour.flt";
    std::ofstream(path) << "clavix-filter 1\ngroup and\n  condition BTN_STN equal 2\n"
                           "  condition SESSION_NO equal 348\nend\n";
    auto plain = makeSessionTable({{.stn = small(2)}});
    LogGrid single(*plain);
    std::unique_ptr<FilterBuilderDialog> plainBuilder(single.makeFilterBuilder());
    EXPECT_EQ(plainBuilder->columnBox()->count(), 11);
    // Reaching FAIL means openFile returned without throwing on a file that names a set-only
    // column.
    try {
        plainBuilder->openFile(QString::fromStdString(path.string()));
        FAIL() << "a set's filter file opened on one session's grid";
    } catch (const FilterFileError& error) {
        EXPECT_STREQ(error.what(),
                     "The filter has a condition on Session No., a column that only a set of "
                     "sessions has; this grid shows one session");
    }
    // The refusal is whole: the BTN_STN condition, which this grid could hold, was not added
    // either.
    EXPECT_TRUE(plainBuilder->root().children.empty());
    builder->openFile(QString::fromStdString(path.string()));
    EXPECT_EQ(builder->root().children.size(), 2u);
}

TEST(SetColumnsGrid, theSummaryOffersThemDownAndAcrossWhileTheSetIsLoaded) {
    auto table = makeSetTable(twoStores());
    LogGridEngine engine(*table);
    SummaryPane pane(engine, *table);
    EXPECT_EQ(pane.downList()->count(), 13);
    EXPECT_EQ(pane.acrossList()->count(), 14);
    pane.downList()->setCurrentIndex(pane.downList()->findData(int{kLocation}));
    // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the test emits
    // it itself for the tracker to hear.
    emit pane.downList()->activated(pane.downList()->currentIndex());
    EXPECT_EQ(pane.tracker().downColumn(), kLocation);

    table->replaceWith(std::move(*makeSessionTable({{.stn = small(2)}})));
    EXPECT_EQ(pane.downList()->count(), 11);
    // Location is gone with the set, so the tracker falls back to Employee Name, and the combo
    // shows that choice.
    EXPECT_EQ(pane.tracker().downColumn(), kEmpName);
    EXPECT_EQ(pane.downList()->currentText(), "Employee Name");
}

}  // namespace
}  // namespace clavix::testing
