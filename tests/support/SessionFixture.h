#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The POS's side of a live session file, held open the whole time: records are written in
// place after the header, and the header's count is raised when the writer chooses.
class PosSession {
public:
    PosSession(const std::filesystem::path& path, const std::vector<PressRecord>& records);

    std::uint32_t count() const { return count_; }
    static std::string bytesOf(const PressRecord& record);
    // Writes bytes at a record's place, whole or in part.
    void write(std::uint32_t record, const std::string& bytes);
    void setCount(std::uint32_t records);
    void append(const PressRecord& record);
    // The way an xBase program appends: a blank record is counted first, then filled.
    void appendBlank();

private:
    std::fstream file_;
    std::size_t headerLength_ = 0;
    std::size_t recordLength_ = 0;
    std::uint32_t count_ = 0;
};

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
