/*
 * Builds a session log's field declarations from the shared schema and reads one session file into
 * a new working table. readSessionLog opens the file through a data folder and disk table of its
 * own, copies it into vtblBTN and stores any exception in the result instead of letting it escape.
 * A caller running several reads can then judge each file on its own, and take rethrows the stored
 * error when the caller wants it raised.
 */
#include "SessionLogRead.h"

#include "DataFolder.h"
#include "SessionLogSchema.h"

namespace clavix {

std::vector<FieldDef> sessionLogFieldDefs() {
    std::vector<FieldDef> defs;
    defs.reserve(sessionLogSchema.size());
    // Keeps the schema's order: sessionLogFields relies on indexes 10 and 11 being EMP_NAME and
    // TRANS_TYPE.
    for (const SessionLogField& field : sessionLogSchema) {
        defs.push_back({std::string(field.name), field.kind, field.size});
    }
    return defs;
}

std::vector<DeclaredField> sessionLogFields(LookupTable& employees, LookupTable& posModes) {
    const std::vector<FieldDef> defs = sessionLogFieldDefs();
    std::vector<DeclaredField> declared;
    declared.reserve(defs.size());
    // Built with push_back: brace-initialising these nested optionals trips GCC's
    // maybe-uninitialized warning at -O3.
    for (std::size_t i = 0; i < 10; ++i) {
        declared.push_back(DeclaredField{defs[i], std::nullopt});
    }
    // Index 10 is EMP_NAME in the schema; reordering the schema would attach this lookup to
    // another field.
    declared.push_back(
        DeclaredField{defs[10], Lookup{"BTN_EMP", &employees, "EMP_NO", "EMP_NAME"}});
    declared.push_back(
        DeclaredField{defs[11], Lookup{"BTN_TYPE", &posModes, "POS_TYPE", "TYPE_NAME"}});
    return declared;
}

std::unique_ptr<WorkingTable> SessionLogRead::take() {
    // A stored error wins over any rows already copied; those rows are not returned.
    if (error) {
        std::rethrow_exception(error);
    }
    // The table is moved out, so a second call returns null unless an error is stored.
    return std::move(table);
}

SessionLogRead readSessionLog(const std::string& dataPath, const std::string& tableName,
                              WorkingTable& employees, WorkingTable& posModes,
                              CopyThreading threading) {
    // A folder and a table of this read's own: nothing here is shared with another read.
    DataFolder dbTovan("dbTovan");
    dbTovan.setDataPath(dataPath);
    DiskTable tblBTN("tblBTN", dbTovan, tableName, sessionLogFields(employees, posModes), false);
    tblBTN.setCopyThreading(threading);
    SessionLogRead read;
    try {
        // The closer closes tblBTN however the block is left, so the file stays open only while it
        // is copied.
        const ClosesOnExit closer(tblBTN);
        tblBTN.Open();
        // The working table is created only after tblBTN opens, so a failed open leaves read.table
        // null.
        read.table = std::make_unique<WorkingTable>("vtblBTN");
        read.table->Open();
        read.table->Assign(tblBTN);
    } catch (...) {
        // Every exception type is captured, not just DbError; take or messageOf decides what to do
        // with it.
        read.error = std::current_exception();
    }
    return read;
}

}  // namespace clavix
