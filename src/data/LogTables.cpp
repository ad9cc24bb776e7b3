/*
 * Builds the working and disk tables that loading a session uses, and fills them. The constructor
 * fills the fixed POS mode table and opens the print table. copySession resolves names through
 * vtblEMP and vtblPOSType, so the rows they hold at that moment decide the names.
 * appendNewSessionRecords only extends a vtblBTN that is already loaded, reopening tblBTN after
 * the last loaded row.
 */
#include "LogTables.h"

#include "SessionLogSchema.h"

namespace clavix {

namespace {

// Built with push_back: brace-initialising these nested optionals trips GCC's
// maybe-uninitialized warning at -O3.
std::vector<DeclaredField> fields(const std::vector<FieldDef>& defs) {
    // Each definition becomes a DeclaredField whose optional part is empty.
    std::vector<DeclaredField> declared;
    declared.reserve(defs.size());
    for (const FieldDef& def : defs) {
        declared.push_back(DeclaredField{def, std::nullopt});
    }
    return declared;
}

}  // namespace

std::vector<std::string> printTableFields() {
    std::vector<std::string> names;
    for (const SessionLogField& field : sessionLogSchema) {
        // Schema fields not marked printed are left out; the rest keep sessionLogSchema's order.
        if (field.printed) {
            names.emplace_back(field.name);
        }
    }
    return names;
}

LogTables::LogTables()
    : vtblPOSType("vtblPOSType",
                  {{"POS_TYPE", FieldKind::SmallInt, 0}, {"TYPE_NAME", FieldKind::String, 25}},
                  {"POS_TYPE", "TYPE_NAME"}, true),
      vtblEMP("vtblEMP"),
      vtblBTN("vtblBTN"),
      vtblESTBCNFG("vtblESTBCNFG"),
      vtblPrint("vtblPrint", sessionLogFieldDefs(), printTableFields()),
      tblBTN("tblBTN", dbTovan, "BTN00001", sessionLogFields(vtblEMP, vtblPOSType), false),
      tblEmp("tblEmp", dbTovan, "EMPLOYEE",
             fields({{"EMP_NO", FieldKind::SmallInt, 0}, {"EMP_NAME", FieldKind::String, 25}}),
             true),
      tblESTBCNFG("tblESTBCNFG", dbTovan, "ESTBCNFG.DBF",
                  fields({{"EST_NAME", FieldKind::String, 30}, {"EST_DIR", FieldKind::String, 40}}),
                  true) {
    // The POS modes are fixed; the table keeps them while closed, and the first open of a
    // session log opens it.
    vtblPOSType.Open();
    // Each row pairs a POS_TYPE code, 1 to 4, with the name shown for it.
    vtblPOSType.AppendRecord({Value::smallInt(1), Value::text("Tables")});
    vtblPOSType.AppendRecord({Value::smallInt(2), Value::text("Tabs")});
    vtblPOSType.AppendRecord({Value::smallInt(3), Value::text("Fast Transaction")});
    vtblPOSType.AppendRecord({Value::smallInt(4), Value::text("Delivery / Quick Srv")});
    vtblPOSType.Close();
    vtblPrint.Open();
}

void LogTables::copyEmployees() {
    {
        // The closer closes tblEmp at the end of this inner block, also when Open or Assign
        // throws, so the two fixed rows below are appended after tblEmp has closed.
        const ClosesOnExit closer(tblEmp);
        tblEmp.Open();
        vtblEMP.Open();
        vtblEMP.Assign(tblEmp);
    }
    // Codes 0 and 9999 follow the file's rows; a file that already holds either code ends up with
    // two rows for it.
    vtblEMP.AppendRecord({Value::smallInt(0), Value::text("N/A")});
    vtblEMP.AppendRecord({Value::smallInt(9999), Value::text("Master User")});
}

void LogTables::copySession(const std::string& tableName) {
    tblBTN.setTableName(tableName);
    // Both table and error can be set when a copy stops part way.
    SessionLogRead read =
        readSessionLog(dbTovan.DataPath(), tableName, vtblEMP, vtblPOSType, tblBTN.copyThreading());
    // With no table, vtblBTN keeps its rows.
    if (read.table) {
        try {
            vtblBTN.replaceWith(std::move(*read.table));
        } catch (...) {
            // A listener failed on the rows a failed copy left: the copy's error is the one
            // to report, and every listener was told.
            if (!read.error) {
                throw;
            }
        }
    }
    // The copy's error is rethrown only after its partial rows are in vtblBTN.
    if (read.error) {
        std::rethrow_exception(read.error);
    }
}

WorkingTable::NewRecords LogTables::appendNewSessionRecords(
    const std::string& tableName, const std::function<void()>& beforeChange) {
    // With nothing loaded, the session file is not opened and nothing is read.
    if (!vtblBTN.isActive()) {
        return WorkingTable::NewRecords::NotAnAppend;
    }
    tblBTN.setTableName(tableName);
    const ClosesOnExit closer(tblBTN);
    const std::size_t loaded = vtblBTN.RecordCount();
    // The reopen starts at index loaded - 1 so that the last loaded row is read again: 100 loaded
    // rows give 99, and 0 rows give 0.
    tblBTN.openAfterRecords(loaded > 0 ? static_cast<std::uint32_t>(loaded - 1) : 0);
    return vtblBTN.appendNewRecords(tblBTN, beforeChange);
}

}  // namespace clavix
