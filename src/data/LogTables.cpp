#include "LogTables.h"

namespace clavix {

namespace {

// Built with push_back: brace-initialising these nested optionals trips GCC's
// maybe-uninitialized warning at -O3.
std::vector<DeclaredField> fields(const std::vector<FieldDef>& defs) {
    std::vector<DeclaredField> declared;
    for (const FieldDef& def : defs) {
        declared.push_back(DeclaredField{def, std::nullopt});
    }
    return declared;
}

std::vector<DeclaredField> sessionLogFields(WorkingTable& employees, WorkingTable& posModes) {
    // The ten stored fields, then the two names the lookups resolve.
    const std::vector<FieldDef> defs = sessionLogFieldDefs();
    std::vector<DeclaredField> declared = fields({defs.begin(), defs.begin() + 10});
    declared.push_back(
        DeclaredField{defs[10], Lookup{"BTN_EMP", &employees, "EMP_NO", "EMP_NAME"}});
    declared.push_back(
        DeclaredField{defs[11], Lookup{"BTN_TYPE", &posModes, "POS_TYPE", "TYPE_NAME"}});
    return declared;
}

}  // namespace

std::vector<FieldDef> sessionLogFieldDefs() {
    return {{"BTN_DATE", FieldKind::Date, 0},      {"BTN_TIME", FieldKind::String, 8},
            {"BTN_EMP", FieldKind::SmallInt, 0},   {"BTN_STN", FieldKind::SmallInt, 0},
            {"BTN_BILLNO", FieldKind::Float, 0},   {"BTN_TYPE", FieldKind::SmallInt, 0},
            {"BTN_AREA", FieldKind::SmallInt, 0},  {"BTN_TRANID", FieldKind::Float, 0},
            {"BTN_PROMPT", FieldKind::String, 30}, {"BTN_NAME", FieldKind::String, 20},
            {"EMP_NAME", FieldKind::String, 25},   {"TRANS_TYPE", FieldKind::String, 20}};
}

LogTables::LogTables()
    : vtblPOSType("vtblPOSType",
                  {{"POS_TYPE", FieldKind::SmallInt, 0}, {"TYPE_NAME", FieldKind::String, 25}},
                  {"POS_TYPE", "TYPE_NAME"}, true),
      vtblEMP("vtblEMP"),
      vtblBTN("vtblBTN"),
      vtblESTBCNFG("vtblESTBCNFG"),
      // BTN_TYPE is defined but has no field: the report does not print the mode number.
      vtblPrint("vtblPrint", sessionLogFieldDefs(),
                {"BTN_DATE", "BTN_TIME", "BTN_EMP", "BTN_STN", "BTN_BILLNO", "BTN_AREA",
                 "BTN_TRANID", "BTN_PROMPT", "BTN_NAME", "EMP_NAME", "TRANS_TYPE"}),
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
    vtblPOSType.AppendRecord({Value::smallInt(1), Value::text("Tables")});
    vtblPOSType.AppendRecord({Value::smallInt(2), Value::text("Tabs")});
    vtblPOSType.AppendRecord({Value::smallInt(3), Value::text("Fast Transaction")});
    vtblPOSType.AppendRecord({Value::smallInt(4), Value::text("Delivery / Quick Srv")});
    vtblPOSType.Close();
    vtblPrint.Open();
}

void LogTables::copyEmployees() {
    {
        const ClosesOnExit closer(tblEmp);
        tblEmp.Open();
        vtblEMP.Open();
        vtblEMP.Assign(tblEmp);
    }
    vtblEMP.AppendRecord({Value::smallInt(0), Value::text("N/A")});
    vtblEMP.AppendRecord({Value::smallInt(9999), Value::text("Master User")});
}

void LogTables::copySession(const std::string& tableName) {
    tblBTN.setTableName(tableName);
    const ClosesOnExit closer(tblBTN);
    tblBTN.Open();
    vtblBTN.Open();
    vtblBTN.Assign(tblBTN);
}

WorkingTable::NewRecords LogTables::appendNewSessionRecords(
    const std::string& tableName, const std::function<void()>& beforeChange) {
    if (!vtblBTN.isActive()) {
        return WorkingTable::NewRecords::NotAnAppend;
    }
    tblBTN.setTableName(tableName);
    const ClosesOnExit closer(tblBTN);
    const std::size_t loaded = vtblBTN.RecordCount();
    tblBTN.openAfterRecords(loaded > 0 ? static_cast<std::uint32_t>(loaded - 1) : 0);
    return vtblBTN.appendNewRecords(tblBTN, beforeChange);
}

}  // namespace clavix
