/*
 * Writes a demo head office: a location table listing each store, then in each store's folder an
 * employee table and seven daily session files built by writeSession. Each day's SessionPlan takes
 * its row count from dayRows scaled by the store's busyPercent, plus a per-store random extra.
 * Session seeds are fixed numbers derived from store and day, so repeated runs produce the same
 * files. Every table written is reported through the written callback.
 */
#include "DemoData.h"

#include <array>
#include <string>
#include <string_view>

#include "DbfWriter.h"
#include "SessionGenerator.h"
#include "SplitMix64.h"

namespace clavix::tools {

namespace {

// firstSession numbers the store's first session file; busyPercent scales dayRows, with 100
// meaning an ordinary store.
struct Store {
    std::string_view name;
    std::string_view folder;
    int firstSession;
    int busyPercent;
};

// Each store numbers its sessions on from its own opening day.
constexpr std::array stores = {
    Store{"Northcote", "NORTHCOTE", 101, 100},
    Store{"Fitzroy", "FITZROY", 214, 140},
    Store{"Carlton", "CARLTON", 342, 75},
};

constexpr int staffCount = 40;
constexpr int year = 2026;
constexpr int month = 12;
constexpr int firstDay = 5;  // Saturday; the week ends on Friday the 11th
// Button presses on an ordinary store's Saturday, Sunday, Monday, ... Friday.
constexpr std::array dayRows = {30000, 26000, 9000, 11000, 13000, 17000, 25000};

// Zero-pads to five digits: 214 becomes "BTN00214.DBF".
std::string sessionFileName(int number) {
    std::string digits = std::to_string(number);
    digits.insert(0, 5 - digits.size(), '0');
    return "BTN" + digits + ".DBF";
}

// The table is reported only after writeTo returns, so a throwing write is never reported.
void writeTable(const DbfWriter& table, const std::filesystem::path& path,
                const WrittenFile& written) {
    table.writeTo(path);
    written(path, table.recordCount());
}

}  // namespace

void writeDemoData(const std::filesystem::path& outDir, const WrittenFile& written) {
    std::filesystem::create_directories(outDir);
    DbfWriter locations(locationFieldSpecs());
    for (const Store& store : stores) {
        // The POS stores folders as Windows paths relative to the head office folder.
        locations.addRecord({std::string(store.name), std::string(store.folder) + "\\"});
    }
    writeTable(locations, outDir / "ESTBCNFG.DBF", written);

    for (std::size_t storeIndex = 0; storeIndex < stores.size(); ++storeIndex) {
        const Store& store = stores[storeIndex];
        const std::filesystem::path folder = outDir / store.folder;
        std::filesystem::create_directories(folder);
        writeTable(makeEmployees(staffCount), folder / "EMPLOYEE.DBF", written);

        // One generator per store, drawn once per day in order, supplies the extra rows.
        SplitMix64 rng(storeIndex + 1);
        for (std::size_t dayIndex = 0; dayIndex < dayRows.size(); ++dayIndex) {
            SessionPlan plan{};
            // Multiplying before dividing keeps integer precision: a Fitzroy Saturday plans 30000
            // * 140 / 100 = 42000 rows plus 0 to 999.
            plan.rows = static_cast<std::size_t>(dayRows[dayIndex] * store.busyPercent / 100) +
                        rng.below(1000);
            // Carlton (store 2) on Friday (day 6) gets seed 2 * 100 + 6 + 1 = 207; seeds stay
            // distinct while a store has fewer than 100 days.
            plan.seed = storeIndex * 100 + dayIndex + 1;
            plan.year = year;
            plan.month = month;
            plan.day = firstDay + static_cast<int>(dayIndex);
            plan.staffCount = staffCount;
            const std::filesystem::path path =
                folder / sessionFileName(store.firstSession + static_cast<int>(dayIndex));
            writeSession(path, plan);
            written(path, plan.rows);
        }
    }
}

}  // namespace clavix::tools
