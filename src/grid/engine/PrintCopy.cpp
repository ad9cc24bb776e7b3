#include "PrintCopy.h"

#include <vector>

#include "LogGridEngine.h"
#include "WorkingTable.h"

namespace clavix {

void appendVisibleDataRows(const LogGridEngine& engine, WorkingTable& vtblPrint) {
    std::vector<Value> record(printedColumns.size());
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        if (!engine.isDataRow(row)) {
            continue;
        }
        for (std::size_t field = 0; field < printedColumns.size(); ++field) {
            record[field] = engine.value(row, printedColumns[field]);
        }
        vtblPrint.AppendRecord(record);
    }
}

}  // namespace clavix
