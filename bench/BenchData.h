#pragma once

#include <cstddef>
#include <filesystem>

#include "LogTables.h"

namespace clavix::bench {

// A store folder with EMPLOYEE.DBF and BTN00001.DBF of the given number of presses, written
// once under the temporary folder and reused by later runs.
std::filesystem::path sessionFolder(std::size_t rows);

// A head office folder: ESTBCNFG.DBF listing `stores` stores named and kept in folders "S01"...,
// each with EMPLOYEE.DBF and `sessions` sessions of `rows` presses on consecutive days; written
// once and reused.
std::filesystem::path headOfficeFolder(int stores, int sessions, std::size_t rows);

// The session of sessionFolder(rows) loaded as the viewer loads it; kept for the process.
LogTables& loadedSession(std::size_t rows);

}  // namespace clavix::bench
