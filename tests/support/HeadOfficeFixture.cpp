/*
 * Writes the fixture head office: one store folder for each location, with an employee table and
 * numbered session tables. It then writes the location list with backslash folder texts relative
 * to the root, and makes the root the working directory. writeStore turns each planned session's
 * parallel dates and times into press records with TRANIDs derived from the session number.
 */
#include "HeadOfficeFixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace clavix::testing {

namespace {

struct PlannedSession {
    int number;
    // dates and times are read at the same index, and the loop runs over dates, so times must have
    // at least as many entries.
    std::vector<std::string> dates;  // one a record
    std::vector<std::string> times;
};

void writeStore(const std::filesystem::path& folder, const std::string& employee5,
                const std::vector<PlannedSession>& sessions) {
    std::filesystem::create_directories(folder);
    writeEmployees(folder / "EMPLOYEE.DBF", {{"5", employee5}});
    for (const PlannedSession& session : sessions) {
        std::vector<PressRecord> records;
        for (std::size_t i = 0; i < session.dates.size(); ++i) {
            PressRecord press;
            press.date = session.dates[i];
            press.time = session.times[i];
            // For example, session 102's fourth record (i = 3) gets TRANID 102003.
            press.tranId = std::to_string(session.number * 1000 + static_cast<int>(i));
            // The button text cycles through Button 0, 1 and 2 by record position.
            press.button = "Button " + std::to_string(i % 3);
            records.push_back(press);
        }
        char name[32];
        // Session numbers are padded to five digits, so session 7 is written as BTN00007.DBF.
        std::snprintf(name, sizeof name, "BTN%05d.DBF", session.number);
        writeSession(folder / name, records);
    }
}

}  // namespace

HeadOffice::HeadOffice() {
    const auto& root = root_.path();
    writeStore(root / "north", kNorthEmployee5,
               {{101, {"20261129", "20261129", "20261129"}, {"09:00:00", "12:00:00", "22:00:00"}},
                {102,
                 {"20261130", "20261130", "20261201", "20261201"},
                 {"18:00:00", "23:59:59", "00:00:01", "00:30:00"}},
                {103, {"20261201", "20261332", "20261201"}, {"09:00:00", "09:01:00", "09:02:00"}},
                {104, {"20261202", "20261202"}, {"10:00:00", "11:00:00"}},
                {105, {"20261203"}, {"10:00:00"}}});
    writeStore(root / "south", kSouthEmployee5,
               {{7, {"20261130", "20261130"}, {"08:00:00", "09:00:00"}},
                {8, {"20261201"}, {"08:00:00"}},
                {9, {"20261202", "20261202", "20261202"}, {"08:00:00", "09:00:00", "10:00:00"}}});
    std::filesystem::create_directories(root / "east");
    writeEmployees(root / "east" / "EMPLOYEE.DBF");
    // "North" appears twice, the second time with South's folder. "Closed" names a folder that is
    // never created.
    writeLocations(root, {{"North", "north\\"},
                          {"South", "south\\"},
                          {"East", "east\\"},
                          {"Closed", "closed\\"},
                          {"North", "south\\"}});
    // The folder texts are relative, so the root must be the working directory for them to
    // resolve.
    std::filesystem::current_path(root);
}

}  // namespace clavix::testing
