/*
 * Builds in-memory session log tables and filter criteria for engine tests. makeSessionTable opens
 * a vtblBTN with the session log's field definitions and appends each Press as one record. equal
 * and criteriaOf make filter conditions and criteria in one call.
 */
#include "EngineFixture.h"

#include "LogTables.h"

namespace clavix::testing {

std::unique_ptr<WorkingTable> makeSessionTable(const std::vector<Press>& presses) {
    auto table = std::make_unique<WorkingTable>("vtblBTN", sessionLogFieldDefs());
    table->Open();
    for (const auto& press : presses) {
        append(*table, press);
    }
    return table;
}

void append(WorkingTable& table, const Press& p) {
    // The values are listed in the order of sessionLogFieldDefs; changing either order puts values
    // in the wrong fields.
    table.AppendRecord({p.date, p.time, p.emp, p.stn, p.billNo, p.type, p.area, p.tranId, p.prompt,
                        p.name, p.empName, p.transType});
}

FilterCondition equal(int column, Value value) {
    return FilterCondition::compare(column, FilterOperator::Equal, std::move(value));
}

FilterCriteria criteriaOf(FilterGroup root, bool active) {
    return {std::move(root), active};
}

}  // namespace clavix::testing
