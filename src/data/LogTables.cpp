#include "LogTables.h"

#include "SessionLogSchema.h"

namespace clavix {

namespace {

// Built with push_back: brace-initialising these nested optionals trips GCC's
// maybe-uninitialized warning at -O3.
std::vector<DeclaredField> fields(const std::vector<FieldDef>& defs) {
    std::vector<DeclaredField> declared;
    declared.reserve(defs.size());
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
    std::vector<FieldDef> defs;
    defs.reserve(sessionLogSchema.size());
    for (const SessionLogField& field : sessionLogSchema) {
        defs.push_back({std::string(field.name), field.kind, field.size});
    }
    return defs;
}

std::vector<std::string> printTableFields() {
    std::vector<std::string> names;
    for (const SessionLogField& field : sessionLogSchema) {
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
