#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <sstream>

#include "ReportCommand.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

int pdfPages(const std::filesystem::path& file) {
    QFile pdf(QString::fromStdString(file.string()));
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return static_cast<int>(QString::fromLatin1(pdf.readAll())
                                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

std::optional<ReportRequest> parse(std::vector<std::string> args) {
    return parseReportRequest(args);
}

TEST(ReportCommand, readsItsArguments) {
    const auto request = parse({"report", "store", "--group", "POS Mode", "--session",
                                "BTN00002.DBF", "--group", "Date", "--pdf", "out.pdf"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->folder, "store");
    EXPECT_EQ(request->sessionFile, "BTN00002.DBF");
    EXPECT_EQ(request->groupCaptions, (std::vector<std::string>{"POS Mode", "Date"}));
    EXPECT_EQ(request->pdfFile, "out.pdf");

    EXPECT_FALSE(parse({"report", "store"}));
    EXPECT_FALSE(parse({"report", "store", "--pdf"}));
    EXPECT_FALSE(parse({"report", "store", "--pdf", "out.pdf", "--filter"}));
    EXPECT_FALSE(parse({"report", "store", "--colour", "red", "--pdf", "out.pdf"}));
}

class ReportCommandTest : public ::testing::Test {
protected:
    ReportCommandTest() {
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
        std::vector<PressRecord> presses(30);
        for (std::size_t press = 0; press < presses.size(); ++press) {
            presses[press].mode = press % 3 == 0 ? "1" : "2";
        }
        testing::writeSession(folder / "BTN00001.DBF", presses);
        testing::writeSession(folder / "BTN00002.DBF", {PressRecord{}});
    }

    std::string run(ReportRequest request) {
        request.folder = folder.path().string();
        std::ostringstream out;
        std::ostringstream notes;
        printReport(request, out, notes);
        return out.str() + notes.str();
    }

    TempFolder folder;
};

TEST_F(ReportCommandTest, writesTheReportOfTheLastSessionAsAPdf) {
    EXPECT_EQ(run({{}, {}, {}, (folder / "last.pdf").string()}), "1 page\n");
    EXPECT_EQ(pdfPages(folder / "last.pdf"), 1);

    EXPECT_EQ(run({{}, "BTN00001.DBF", {}, (folder / "first.pdf").string()}), "2 pages\n");
    EXPECT_EQ(pdfPages(folder / "first.pdf"), 2);
}

TEST_F(ReportCommandTest, printsEveryGroupOpen) {
    EXPECT_EQ(run({{}, "BTN00001.DBF", {"POS Mode", "Station"}, (folder / "grouped.pdf").string()}),
              "2 pages\n");
    try {
        run({{}, {}, {"Colour"}, (folder / "none.pdf").string()});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No grid column is captioned 'Colour'");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

TEST_F(ReportCommandTest, failsForAFolderWithoutSessions) {
    TempFolder empty;
    ReportRequest request{empty.path().string(), {}, {}, (empty / "log.pdf").string()};
    std::ostringstream out;
    EXPECT_THROW(printReport(request, out, out), std::exception);
    EXPECT_FALSE(std::filesystem::exists(empty / "log.pdf"));
}

}  // namespace
}  // namespace clavix
