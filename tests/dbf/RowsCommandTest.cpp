/*
 * Checks the rows command, which prints a session's rows as tab-separated text with CR LF line
 * breaks and the caption header first, as the grid's clipboard copy holds them. The fixture writes
 * two sessions and a filter file that keeps only "Void" presses. rows() sends each request to that
 * folder and returns only the printed text, dropping the notes. The tests cover the default last
 * session, a named session, filtering, grouping with groups closed or open, describing a filter,
 * and refused input.
 */
#include "RowsCommand.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <fstream>
#include <sstream>

#include "FilterFile.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;

class RowsCommandTest : public ::testing::Test {
protected:
    RowsCommandTest() {
        // Pins the default locale, so the date text the tests compare does not vary with the
        // machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto press = [](const char* station, const char* mode, const char* button) {
            PressRecord record;
            record.station = station;
            record.mode = mode;
            record.button = button;
            return record;
        };
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
        testing::writeSession(folder / "BTN00001.DBF", {press("1", "1", "Old")});
        // The last session has two Void presses, both at station 2, so the Void filter leaves two
        // rows that fall into one station group.
        testing::writeSession(folder / "BTN00002.DBF",
                              {press("1", "1", "Soup"), press("2", "2", "Void"),
                               press("3", "2", "Beer"), press("2", "1", "Void")});
        std::ofstream(folder / "voids.flt") << "clavix-filter 1\n"
                                               "group and\n"
                                               "  condition BTN_NAME equal \"Void\"\n"
                                               "end\n";
    }

    std::string rows(DbfRequest request) {
        request.folder = folder.path().string();
        std::ostringstream out;
        std::ostringstream notes;
        printRows(request, out, notes);
        return out.str();
    }

    testing::TempFolder folder;
    // The header line printed when nothing is grouped: every caption in column order,
    // tab-separated, ending in CR LF.
    const std::string captions =
        "Date\tTime\tPOS Prompt\tButton Pressed\tOrder No.\tEmp No.\tEmployee Name\tStation\t"
        "POS Mode\tArea\tTrans #\r\n";
};

TEST_F(RowsCommandTest, printsTheLastSessionsRowsAsTheClipboardHoldsThem) {
    const std::string all = rows({});
    EXPECT_EQ(all.rfind(captions, 0), 0u) << all;
    // CR LF between lines, none after the last: as the clipboard holds them.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
    EXPECT_NE(all.substr(all.size() - 2), "\r\n");
    EXPECT_NE(all.find("12/11/26\t10:00:00\tEnter Item\tSoup\t100\t5\tAnn Lee\t1\t"),
              std::string::npos)
        << all;
    EXPECT_NE(rows({.sessionFile = "BTN00001.DBF"}).find("\tOld\t"), std::string::npos);
}

TEST_F(RowsCommandTest, appliesAFilterFileAndAGroupingAndDescribesTheFilter) {
    const std::string filter = (folder / "voids.flt").string();
    EXPECT_EQ(rows({.filterFile = filter, .describeOnly = true}), "(Button Pressed = Void)\n");

    const std::string grouped = rows({.filterFile = filter, .groupCaptions = {"Station"}});
    // Grouped by Station and closed, the output is the header and one group line for station 2,
    // with no line break after it.
    EXPECT_EQ(grouped.substr(grouped.find("\r\n") + 2), "Station : 2");
    EXPECT_EQ(grouped.find("\tStation\t"), std::string::npos);  // grouped: out of the header

    const std::string open =
        rows({.filterFile = filter, .groupCaptions = {"Station"}, .expandAll = true});
    // Opened, the group's two rows follow its line: header, group line and two rows are four lines
    // joined by three line feeds.
    EXPECT_EQ(std::count(open.begin(), open.end(), '\n'), 3);
}

TEST_F(RowsCommandTest, refusesAnUnknownCaptionOrABadFilterFile) {
    EXPECT_THROW(rows({.groupCaptions = {"Colour"}}), std::invalid_argument);
    std::ofstream(folder / "bad.flt") << "clavix-filter 1\ngroup nand\nend\n";
    try {
        rows({.filterFile = (folder / "bad.flt").string()});
        FAIL() << "no error";
    } catch (const FilterFileError& error) {
        EXPECT_STREQ(error.what(), "Filter file, line 2: unknown group kind \"nand\"");
    }
}

}  // namespace
}  // namespace clavix
