/*
 * Writes benchmark data sets under the temporary folder on first use and reuses them later,
 * judging a set complete by one final file being present. Each such file is written under a .TMP
 * name and renamed only when done, so an interrupted run leaves no final file and the next run
 * writes the set again. loadedSession loads a store folder into LogTables once per row count and
 * keeps it for the process.
 */
#include "BenchData.h"

#include <cstdio>
#include <map>
#include <memory>

#include "SessionGenerator.h"

namespace clavix::bench {

std::filesystem::path sessionFolder(std::size_t rows) {
    const auto folder =
        std::filesystem::temp_directory_path() / "clavix-bench" / std::to_string(rows);
    const auto session = folder / "BTN00001.DBF";
    if (!std::filesystem::exists(session)) {
        std::filesystem::create_directories(folder);
        tools::makeEmployees(40).writeTo(folder / "EMPLOYEE.DBF");
        const auto partial = folder / "BTN00001.TMP";
        tools::writeSession(partial, tools::SessionPlan{rows});
        std::filesystem::rename(partial, session);
    }
    return folder;
}

std::filesystem::path headOfficeFolder(int stores, int sessions, std::size_t rows) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a literal + temporary.
    std::string name = "o";
    name += std::to_string(stores);
    name += 'x';
    name += std::to_string(sessions);
    name += 'x';
    name += std::to_string(rows);
    const auto folder = std::filesystem::temp_directory_path() / "clavix-bench" / name;
    const auto list = folder / "ESTBCNFG.DBF";
    if (std::filesystem::exists(list)) {
        return folder;
    }
    tools::DbfWriter locations(tools::locationFieldSpecs());
    for (int store = 1; store <= stores; ++store) {
        char storeName[32];
        std::snprintf(storeName, sizeof storeName, "S%02d", store);
        const auto storeFolder = folder / storeName;
        std::filesystem::create_directories(storeFolder);
        tools::makeEmployees(40).writeTo(storeFolder / "EMPLOYEE.DBF");
        for (int session = 1; session <= sessions; ++session) {
            char file[32];
            std::snprintf(file, sizeof file, "BTN%05d.DBF", session);
            // Consecutive trading days from the first of November.
            const int day = session - 1;
            tools::SessionPlan plan{rows};
            // Each store and session gets its own seed, distinct while sessions stay under 100000.
            plan.seed = static_cast<std::uint64_t>(store * 100000 + session);
            // Thirty days a month, alternating months 11 and 12, with the year stepping up every
            // 60 sessions: session 31 has day 30, giving month 12 and day 1.
            plan.month = 11 + day / 30 % 2;
            plan.day = 1 + day % 30;
            plan.year = 2026 + day / 60;
            tools::writeSession(storeFolder / file, plan);
        }
        // Each store's folder is listed with a trailing slash.
        locations.addRecord({storeName, storeFolder.string() + "/"});
    }
    const auto partial = folder / "ESTBCNFG.TMP";
    locations.writeTo(partial);
    std::filesystem::rename(partial, list);
    return folder;
}

LogTables& loadedSession(std::size_t rows) {
    static std::map<std::size_t, std::unique_ptr<LogTables>> loaded;
    // operator[] inserts an empty pointer for a new size, which the check below fills; later calls
    // with that size return the same tables.
    auto& tables = loaded[rows];
    if (!tables) {
        tables = std::make_unique<LogTables>();
        tables->dbTovan.setDataPath(sessionFolder(rows).string() + "/");
        tables->copyEmployees();
        tables->copySession("BTN00001.DBF");
    }
    return *tables;
}

}  // namespace clavix::bench
