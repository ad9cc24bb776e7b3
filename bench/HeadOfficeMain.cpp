// A generated head office as a folder, for benchmarks that time whole processes
// (bench/export-bench.sh).
//   clavix-bench-head-office STORES SESSIONS ROWS   prints the folder of STORES stores
//                                                   ("Store 1"...) of SESSIONS sessions of
//                                                   ROWS presses each on consecutive days,
//                                                   writing it first when it is not there yet
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "SessionGenerator.h"

namespace {

std::string sessionFileName(int session) {
    std::string digits = std::to_string(session);
    digits.insert(0, 5 - std::min<std::size_t>(5, digits.size()), '0');
    return "BTN" + digits + ".DBF";
}

std::filesystem::path headOffice(int stores, int sessions, std::size_t rows) {
    namespace tools = clavix::tools;
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a literal + temporary.
    std::string name = "h";
    for (const std::size_t part :
         {static_cast<std::size_t>(stores), static_cast<std::size_t>(sessions), rows}) {
        name += std::to_string(part);
        name += 'x';
    }
    name.pop_back();
    const auto folder = std::filesystem::temp_directory_path() / "clavix-bench" / name;
    if (std::filesystem::exists(folder / "ESTBCNFG.DBF")) {
        return folder;
    }
    tools::DbfWriter locations(tools::locationFieldSpecs());
    for (int store = 1; store <= stores; ++store) {
        const auto storeFolder = folder / (std::string("S") += std::to_string(store));
        std::filesystem::create_directories(storeFolder);
        tools::makeEmployees(40).writeTo(storeFolder / "EMPLOYEE.DBF");
        for (int session = 1; session <= sessions; ++session) {
            tools::SessionPlan plan{rows};
            plan.seed = static_cast<std::uint64_t>(store) * 100000 + static_cast<unsigned>(session);
            // Consecutive trading days from the first of September.
            const int day = session - 1;
            plan.month = 9 + day / 28 % 4;
            plan.day = 1 + day % 28;
            tools::writeSession(storeFolder / sessionFileName(session), plan);
        }
        locations.addRecord(
            {std::string("Store ") += std::to_string(store), storeFolder.string() + "/"});
    }
    // The list last: a folder with one holds every session.
    locations.writeTo(folder / "ESTBCNFG.DBF");
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: clavix-bench-head-office STORES SESSIONS ROWS\n";
        return 2;
    }
    try {
        std::cout
            << headOffice(std::stoi(argv[1]), std::stoi(argv[2]), std::stoul(argv[3])).string()
            << '\n';
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
