/*
 * Tests printActivity, which counts a session folder's button presses in fixed-width time slots
 * and prints them as CSV, optionally split by a grid column, narrowed by a filter file and drawn
 * to a PNG. The fixture writes one employee, one session of four presses that crosses midnight,
 * and a filter file. Each test passes a DbfRequest to activity, which fills in the folder and
 * returns the CSV while the notes stream collects what was left out.
 */
#include "ActivityCommand.h"

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>

#include "ActivityChartPainter.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;

// Sets only the four fields the chart reads; every other field keeps PressRecord's defaults.
PressRecord press(const char* date, const char* time, const char* station, const char* button) {
    PressRecord record;
    record.date = date;
    record.time = time;
    record.station = station;
    record.button = button;
    return record;
}

class ActivityCommandTest : public ::testing::Test {
protected:
    ActivityCommandTest() {
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
        // Across midnight, with a comma in a button's name and one press without a time.
        testing::writeSession(
            folder / "BTN00001.DBF",
            {press("20261211", "23:50:00", "1", "Soup"), press("20261211", "23:58:00", "2", "Void"),
             press("20261212", "00:05:00", "2", "Fish, chips"),
             press("20261212", "", "1", "Soup")});
        // Keeps presses whose BTN_STN is 2, so of the four presses only "Void" and "Fish, chips"
        // pass.
        std::ofstream(folder / "station2.flt") << "clavix-filter 1\n"
                                                  "group and\n"
                                                  "  condition BTN_STN equal 2\n"
                                                  "end\n";
    }

    std::string activity(DbfRequest request) {
        request.folder = folder.path().string();
        std::ostringstream out;
        // Emptied before each call so a test that calls activity twice sees only the last call's
        // notes.
        notes.str({});
        printActivity(request, out, notes);
        return out.str();
    }

    testing::TempFolder folder;
    std::ostringstream notes;
};

// The rows show five-minute slots by default (23:50, 23:55, 00:00, 00:05), and the empty 00:00
// slot still gets a 0 row, so slots run without gaps across the date change; the key column is
// empty when nothing splits.
TEST_F(ActivityCommandTest, printsEverySlotOfTheSessionAsCsv) {
    EXPECT_EQ(activity({}),
              "slot start,key,presses\r\n"
              "2026-12-11 23:50,,1\r\n"
              "2026-12-11 23:55,,1\r\n"
              "2026-12-12 00:00,,0\r\n"
              "2026-12-12 00:05,,1\r\n");
    // The press with an empty time is counted here instead of being placed in a slot.
    EXPECT_EQ(notes.str(), "1 presses without a date and time are not charted\n");
}

// With the filter and 15-minute slots, 23:58 falls in the 23:45 slot and 00:05 in the 00:00 slot;
// each key gets a row in each slot, zeros included, and the key with a comma is quoted.
TEST_F(ActivityCommandTest, splitsByAColumnAndFiltersWithAFilterFile) {
    EXPECT_EQ(activity({.filterFile = (folder / "station2.flt").string(),
                        .slotMinutes = 15,
                        .splitCaption = "Button Pressed"}),
              "slot start,key,presses\r\n"
              "2026-12-11 23:45,Void,1\r\n"
              "2026-12-11 23:45,\"Fish, chips\",0\r\n"
              "2026-12-12 00:00,Void,0\r\n"
              "2026-12-12 00:00,\"Fish, chips\",1\r\n");
}

// A width or caption the pane does not offer throws before anything is printed.
TEST_F(ActivityCommandTest, refusesAWidthOrAColumnThePaneDoesNotOffer) {
    EXPECT_THROW(activity({.slotMinutes = 10}), std::invalid_argument);
    EXPECT_THROW(activity({.splitCaption = "Order No."}), std::invalid_argument);
    EXPECT_THROW(activity({.splitCaption = "Colour"}), std::invalid_argument);
}

// Without a session file, only the header line is printed, and a note is still written.
TEST_F(ActivityCommandTest, aFolderWithoutSessionsGivesTheHeaderAlone) {
    std::filesystem::remove(folder / "BTN00001.DBF");
    EXPECT_EQ(activity({}), "slot start,key,presses\r\n");
    EXPECT_NE(notes.str(), "");
}

// Adding an output file leaves the CSV unchanged and writes a 1000 by 360 picture.
TEST_F(ActivityCommandTest, drawsTheChartAsAPicture) {
    const std::string picture = (folder / "activity.png").string();
    const std::string csv = activity({.splitCaption = "Station", .outputFile = picture});
    EXPECT_EQ(csv, activity({.splitCaption = "Station"}));
    const QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(1000, 360));
    // Bars of both stations, the largest key's colour first.
    int largest = 0;
    int second = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            largest += image.pixelColor(x, y) == keyColour(0, 2) ? 1 : 0;
            second += image.pixelColor(x, y) == keyColour(1, 2) ? 1 : 0;
        }
    }
    // Over 500 pixels of each key's colour shows that both stations' bars were drawn.
    EXPECT_GT(largest, 500);
    EXPECT_GT(second, 500);

    // A picture in a missing folder fails with runtime_error, not invalid_argument.
    EXPECT_THROW(activity({.outputFile = (folder / "no-such-folder" / "a.png").string()}),
                 std::runtime_error);
}

}  // namespace
}  // namespace clavix
