/*
 * Builds an in-memory vtblBTN holding the presses of a set of sessions, so tests get that table
 * without loading session files.
 */
#include "SetTableFixture.h"

#include "SessionLogRead.h"

namespace clavix::testing {

std::unique_ptr<WorkingTable> makeSetTable(const std::vector<SetPress>& presses,
                                           bool withLocation) {
    std::vector<FieldDef> fields = sessionLogFieldDefs();
    if (withLocation) {
        // LOCATION goes between the log fields and SESSION_NO, and the values below follow the
        // same optional insert, so both lists stay in step.
        fields.push_back({"LOCATION", FieldKind::String, 40});
    }
    fields.push_back({"SESSION_NO", FieldKind::Float, 0});
    auto table = std::make_unique<WorkingTable>("vtblBTN", std::move(fields));
    table->Open();
    for (const SetPress& row : presses) {
        const Press& p = row.press;
        std::vector<Value> values{p.date, p.time,   p.emp,    p.stn,  p.billNo,  p.type,
                                  p.area, p.tranId, p.prompt, p.name, p.empName, p.transType};
        if (withLocation) {
            values.push_back(Value::text(row.location));
        }
        // The session number is stored as a number value, last.
        values.push_back(Value::number(row.sessionNo));
        table->AppendRecord(values);
    }
    return table;
}

}  // namespace clavix::testing
