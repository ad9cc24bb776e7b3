#include "SessionFixture.h"

#include "SessionGenerator.h"

namespace clavix::testing {

namespace {

// Numbers are stored right-aligned, as dBase writes them.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

tools::DbfWriter sessionWriter(const std::vector<PressRecord>& records) {
    tools::DbfWriter writer(tools::sessionFieldSpecs());
    for (const PressRecord& r : records) {
        writer.addRecord({r.date, r.time, right(r.employee, 4), right(r.station, 4),
                          right(r.billNo, 10), right(r.mode, 4), right(r.area, 4),
                          right(r.tranId, 10), r.prompt, r.button});
    }
    return writer;
}

void writeSession(const TempFolder& folder, const std::string& name,
                  const std::vector<PressRecord>& records) {
    sessionWriter(records).writeTo(folder / name);
}

void writeEmployees(const TempFolder& folder, const std::vector<EmployeeRecord>& employees,
                    const std::string& name) {
    tools::DbfWriter writer(tools::employeeFieldSpecs());
    for (const EmployeeRecord& e : employees) {
        writer.addRecord({right(e.number, 4), e.name});
    }
    writer.writeTo(folder / name);
}

}  // namespace clavix::testing
