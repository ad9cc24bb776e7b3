/*
 * Drives the report command against a temporary folder of DBF tables and checks both what it
 * prints and the PDF it writes. The fixture writes one employee list and two sessions, a 30-press
 * one and a one-press one. run() points each request at that folder and returns the printed text
 * followed by the notes. pdfPages counts the page objects in the written file, so each test can
 * match the printed page count against the PDF. A request that leaves nothing to print must say
 * why and must leave no PDF behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <fstream>
#include <sstream>

#include "ReportCommand.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

// Returns -1 when the file cannot be opened. Reading as Latin-1 maps every byte to one character,
// so binary streams in the PDF do not disturb the match. The pattern needs a character other than
// 's' after "/Page", so the "/Type /Pages" tree node is not counted: two page objects plus one
// page tree give 2.
int pdfPages(const std::filesystem::path& file) {
    QFile pdf(QString::fromStdString(file.string()));
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return static_cast<int>(QString::fromLatin1(pdf.readAll())
                                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class ReportCommandTest : public ::testing::Test {
protected:
    ReportCommandTest() {
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
        std::vector<PressRecord> presses(30);
        for (std::size_t press = 0; press < presses.size(); ++press) {
            // Every third press (indexes 0, 3, ... 27, so 10 of the 30) gets mode 1 and the rest
            // mode 2, giving the filter and grouping tests rows that differ by POS mode.
            presses[press].mode = press % 3 == 0 ? "1" : "2";
        }
        testing::writeSession(folder / "BTN00001.DBF", presses);
        testing::writeSession(folder / "BTN00002.DBF", {PressRecord{}});
    }

    std::string run(DbfRequest request) {
        request.folder = folder.path().string();
        std::ostringstream out;
        std::ostringstream notes;
        printReport(request, out, notes);
        return out.str() + notes.str();
    }

    TempFolder folder;
};

TEST_F(ReportCommandTest, writesTheReportOfTheLastSessionAsAPdf) {
    // With no session named, the request takes the last session, BTN00002 with its single press,
    // which fits one page; the 30 presses of BTN00001 need two.
    EXPECT_EQ(run({.outputFile = (folder / "last.pdf").string()}), "1 page\n");
    EXPECT_EQ(pdfPages(folder / "last.pdf"), 1);

    EXPECT_EQ(run({.sessionFile = "BTN00001.DBF", .outputFile = (folder / "first.pdf").string()}),
              "2 pages\n");
    EXPECT_EQ(pdfPages(folder / "first.pdf"), 2);
}

TEST_F(ReportCommandTest, printsOnlyTheRowsAFilterFileLetThrough) {
    std::ofstream(folder / "tables.flt") << "clavix-filter 1\n"
                                            "group and\n"
                                            "  condition TRANS_TYPE equal \"Tables\"\n"
                                            "end\n";
    EXPECT_EQ(run({.sessionFile = "BTN00001.DBF",
                   .filterFile = (folder / "tables.flt").string(),
                   .outputFile = (folder / "tables.pdf").string()}),
              "1 page\n");
    EXPECT_EQ(pdfPages(folder / "tables.pdf"), 1);
}

TEST_F(ReportCommandTest, saysWhyAFilterLeavesNothingToPrintAndWritesNoPdf) {
    std::ofstream(folder / "none.flt") << "clavix-filter 1\n"
                                          "group and\n"
                                          "  condition TRANS_TYPE equal \"Nothing\"\n"
                                          "end\n";
    // No record has the transaction type "Nothing", so the command prints 0 pages and a note
    // naming the filter as the reason, and it must not create the file.
    EXPECT_EQ(run({.filterFile = (folder / "none.flt").string(),
                   .outputFile = (folder / "none.pdf").string()}),
              "0 pages\nNo rows to print: no record passes the filter; no PDF written\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

TEST_F(ReportCommandTest, printsEveryGroupOpen) {
    EXPECT_EQ(run({.sessionFile = "BTN00001.DBF",
                   .groupCaptions = {"POS Mode", "Station"},
                   .outputFile = (folder / "grouped.pdf").string()}),
              "2 pages\n");
    try {
        // An unknown caption is refused by throwing std::invalid_argument before any output file
        // is created, which the check after the catch confirms.
        run({.groupCaptions = {"Colour"}, .outputFile = (folder / "none.pdf").string()});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "There is no grid column with the caption \"Colour\".");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

TEST_F(ReportCommandTest, notesAFolderWithoutSessionsAndWritesNoPdf) {
    // A second folder with no session files in it; the note names the folder by its path, so the
    // expected text is built from the same string.
    const TempFolder empty;
    const std::string name = empty.path().string();
    const DbfRequest request{.folder = name, .outputFile = (empty / "log.pdf").string()};
    std::ostringstream out;
    std::ostringstream notes;
    printReport(request, out, notes);
    EXPECT_EQ(out.str(), "0 pages\n");
    EXPECT_EQ(notes.str(), "No session files in " + name + "\nNo rows to print; no PDF written\n");
    EXPECT_FALSE(std::filesystem::exists(empty / "log.pdf"));
}

}  // namespace
}  // namespace clavix
