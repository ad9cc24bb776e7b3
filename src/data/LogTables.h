#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "DiskTable.h"
#include "SessionLogRead.h"
#include "WorkingTable.h"

namespace clavix {

// The names of the print table's fields, in its field order.
std::vector<std::string> printTableFields();

// The POS tables the viewer reads and the working copies it holds of them, under the names
// the main window gives them. Shared by the viewer and the support tool, so that both load a
// session the same way.
class LogTables {
public:
    LogTables();
    LogTables(const LogTables&) = delete;
    LogTables& operator=(const LogTables&) = delete;

    DataFolder dbTovan{"dbTovan"};

    // Working tables first: the disk tables' lookups refer to them.
    WorkingTable vtblPOSType;
    WorkingTable vtblEMP;
    WorkingTable vtblBTN;
    WorkingTable vtblESTBCNFG;
    WorkingTable vtblPrint;

    DiskTable tblBTN;
    DiskTable tblEmp;
    DiskTable tblESTBCNFG;

    // Copies the employee table into vtblEMP and appends the two fixed employees; tblEmp is
    // closed again, also on failure.
    void copyEmployees();
    // Names tblBTN after the session file and reads it (readSessionLog) into vtblBTN,
    // resolving employee and POS mode names. A file that cannot be opened leaves vtblBTN as it
    // was; a copy that fails leaves the rows before the failing record.
    void copySession(const std::string& tableName);
    // Appends to vtblBTN what the session file copied from tableName has gained since (see
    // WorkingTable::appendNewRecords, beforeChange too), reading only the new records and the
    // last row again; tblBTN is closed again, also on failure.
    WorkingTable::NewRecords appendNewSessionRecords(
        const std::string& tableName, const std::function<void()>& beforeChange = {});
};

}  // namespace clavix
