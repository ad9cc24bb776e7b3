/*
 * Builds in-memory button-press tables and filter values for the view tests. makeSessionTable
 * defines a working table with twelve press fields, opens it and appends each given Press through
 * append, which lays the Press's members out in the same order as those field definitions. equal
 * and criteriaOf are short builders for one equality condition and for the criteria that wrap a
 * filter group.
 */
#include "EngineFixture.h"

namespace clavix::test {

std::unique_ptr<WorkingTable> makeSessionTable(const std::vector<Press>& presses) {
    auto table = std::make_unique<WorkingTable>(
        "vtblBTN", std::vector<FieldDef>{{"BTN_DATE", FieldKind::Date, 0},
                                         {"BTN_TIME", FieldKind::String, 8},
                                         {"BTN_EMP", FieldKind::SmallInt, 0},
                                         {"BTN_STN", FieldKind::SmallInt, 0},
                                         {"BTN_BILLNO", FieldKind::Float, 0},
                                         {"BTN_TYPE", FieldKind::SmallInt, 0},
                                         {"BTN_AREA", FieldKind::SmallInt, 0},
                                         {"BTN_TRANID", FieldKind::Float, 0},
                                         {"BTN_PROMPT", FieldKind::String, 30},
                                         {"BTN_NAME", FieldKind::String, 20},
                                         {"EMP_NAME", FieldKind::String, 25},
                                         {"TRANS_TYPE", FieldKind::String, 20}});
    // The table is opened before the first record goes in; the presses are then appended in the
    // order given.
    table->Open();
    for (const auto& press : presses) {
        append(*table, press);
    }
    return table;
}

void append(WorkingTable& table, const Press& p) {
    // These values must stay in the order of the field definitions in makeSessionTable; a new
    // field means changing both lists together.
    table.AppendRecord({p.date, p.time, p.emp, p.stn, p.billNo, p.type, p.area, p.tranId, p.prompt,
                        p.name, p.empName, p.transType});
}

FilterCondition equal(int column, Value value) {
    // Compares the column at this index for equality with the value.
    return FilterCondition::compare(column, FilterOperator::Equal, std::move(value));
}

FilterCriteria criteriaOf(FilterGroup root, bool active) {
    // The flag goes into the criteria next to the root group and decides whether they are switched
    // on.
    return {std::move(root), active};
}

}  // namespace clavix::test
