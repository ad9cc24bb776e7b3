#pragma once

#include <memory>
#include <vector>

#include "FilterCriteria.h"
#include "GridColumns.h"
#include "TestValues.h"
#include "WorkingTable.h"

namespace clavix::testing {

// One session log record as vtblBTN holds it; fields left out are null (the initialisers
// let designated initialisers leave them out).
struct Press {
    Value date{};
    Value time{};
    Value emp{};
    Value stn{};
    Value billNo{};
    Value type{};
    Value area{};
    Value tranId{};
    Value prompt{};
    Value name{};
    Value empName{};
    Value transType{};
};

// An open vtblBTN with the twelve fields of the session log.
std::unique_ptr<WorkingTable> makeSessionTable(const std::vector<Press>& presses = {});
void append(WorkingTable& table, const Press& press);

FilterCondition equal(int column, Value value);
FilterCriteria criteriaOf(FilterGroup root, bool active = true);

}  // namespace clavix::testing
