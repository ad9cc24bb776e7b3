#pragma once

#include <string>
#include <vector>

#include "DbfWriter.h"
#include "TempFolder.h"

namespace clavix::testing {

// The stored texts of one session log record, in the session file's field order. Defaults
// give a valid press; tests change the fields they are about.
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

tools::DbfWriter sessionWriter(const std::vector<PressRecord>& records);
void writeSession(const TempFolder& folder, const std::string& name,
                  const std::vector<PressRecord>& records);

struct EmployeeRecord {
    std::string number;
    std::string name;
};
void writeEmployees(const TempFolder& folder, const std::vector<EmployeeRecord>& employees,
                    const std::string& name = "EMPLOYEE.DBF");

}  // namespace clavix::testing
