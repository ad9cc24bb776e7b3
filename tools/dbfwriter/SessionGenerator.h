#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "DbfWriter.h"

namespace clavix::tools {

// One trading session of a restaurant's tills: a day from 06:30 to 00:30 the next morning.
struct SessionPlan {
    std::size_t rows;  // at most 2^32 - 1, the most a DBF header can count
    std::uint64_t seed = 1;
    int year = 2026, month = 12, day = 11;  // the trading date, years 1900..2155
    int staffCount = 40;                    // 1..999, numbered from 1 as in makeEmployees
    int stationCount = 8;                   // 1..9999
};

// BTN_DATE D8, BTN_TIME C8, BTN_EMP N4, BTN_STN N4, BTN_BILLNO N10, BTN_TYPE N4, BTN_AREA N4,
// BTN_TRANID N10, BTN_PROMPT C30, BTN_NAME C20: a record of 103 bytes.
std::vector<DbfFieldSpec> sessionFieldSpecs();

// Writes a session log of plan.rows button presses, the same bytes on every platform for a
// given plan. Records go to disk block by block, so the size of the file is not bounded by
// memory. Throws std::invalid_argument for an impossible plan and std::runtime_error when the
// file cannot be written.
void writeSession(const std::filesystem::path& path, const SessionPlan& plan);
// The same table in memory, for small fixtures.
DbfWriter makeSession(const SessionPlan& plan);

// EMP_NO N4, EMP_NAME C25.
std::vector<DbfFieldSpec> employeeFieldSpecs();
// Staff numbered 1..staffCount with made-up names, a few of them accented (Windows-1252).
// Throws std::invalid_argument unless staffCount is 0..9998: 9999 is the POS's master code.
DbfWriter makeEmployees(int staffCount);

// EST_NAME C30, EST_DIR C40.
std::vector<DbfFieldSpec> locationFieldSpecs();

}  // namespace clavix::tools
