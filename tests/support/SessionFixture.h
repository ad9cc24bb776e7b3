#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DbfWriter.h"
#include "TempFolder.h"

namespace clavix::testing {

// The stored texts of one session log record, in the session file's field order, as the POS
// writes them. Defaults give a valid press; tests change the fields they are about (a stored
// text may be anything, a damaged date included).
struct PressRecord {
    std::string date = "20261211";
    std::string time = "10:00:00";
    std::string employee = "5";
    std::string station = "1";
    std::string billNo = "100";
    std::string mode = "2";
    std::string area = "1";
    std::string tranId = "7";
    std::string prompt = "Enter Item";
    std::string button = "Flat White";
};

// `count` sign-ons a second apart from 06:00:00: employee 1 in POS mode 1, order and
// transaction 1, station 1, area 1.
std::vector<PressRecord> presses(int count);

tools::DbfWriter sessionWriter(const std::vector<PressRecord>& records);
void writeSession(const std::filesystem::path& file, const std::vector<PressRecord>& records);

struct EmployeeRecord {
    std::string number;
    std::string name;
};
void writeEmployees(const std::filesystem::path& file,
                    const std::vector<EmployeeRecord>& employees = {{"1", "Ann Lee"}});

// ESTBCNFG.DBF in the folder: (location name, folder text) pairs.
void writeLocations(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& locations);

}  // namespace clavix::testing
