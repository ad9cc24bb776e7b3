#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "DiskTable.h"
#include "WorkingTable.h"

namespace clavix {

// The twelve fields of a loaded session log (vtblBTN), lookups resolved to texts; also the
// print table's field definitions (SessionLogSchema.h).
std::vector<FieldDef> sessionLogFieldDefs();
// The declared fields of a session log table: the ten stored fields, then the employee name
// and the POS mode name that the lookups resolve from the two tables.
std::vector<DeclaredField> sessionLogFields(LookupTable& employees, LookupTable& posModes);

// What reading a session log gave: a new working table named vtblBTN holding its rows, and
// the error that stopped the read, if one did. An error at the open leaves no table; one in
// the copy (an invalid date) leaves the rows before the failing record, as a copy keeps them.
struct SessionLogRead {
    std::unique_ptr<WorkingTable> table;
    std::exception_ptr error;

    // The table, or the error thrown.
    std::unique_ptr<WorkingTable> take();
};

// Reads the session log tableName in the data folder dataPath (as tblBTN would name and open
// it, with tblBTN's messages) into a new working table, resolving employee and POS mode names
// from the two tables (opened when closed). The file is open only while it is read. Calls on
// several threads, each on its own file, may share the name tables once they are open, as
// nothing then changes them.
SessionLogRead readSessionLog(const std::string& dataPath, const std::string& tableName,
                              WorkingTable& employees, WorkingTable& posModes,
                              CopyThreading threading = {});

}  // namespace clavix
