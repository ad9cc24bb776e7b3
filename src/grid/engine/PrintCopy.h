#pragma once

#include <array>
#include <cstddef>

#include "GridColumns.h"
#include "SessionLogSchema.h"

namespace clavix {

class LogGridEngine;
class WorkingTable;

// The grid columns whose values the print command copies, in the print table's field order.
inline constexpr std::array<int, kPrintedFieldCount> printedColumns = [] {
    std::array<int, kPrintedFieldCount> columns{};
    std::size_t next = 0;
    for (const SessionLogField& field : sessionLogSchema) {
        if (!field.printed) {
            continue;
        }
        for (std::size_t column = 0; column < gridColumns.size(); ++column) {
            if (gridColumns[column].fieldName == field.name) {
                columns[next] = static_cast<int>(column);
            }
        }
        ++next;
    }
    return columns;
}();
static_assert(printedColumns[0] == kDate && printedColumns[2] == kEmpNo &&
              printedColumns[10] == kPosMode);

// The print table's fields for a grid of columnCount columns: the printed fields of the session
// log, then, for a set of sessions, LOCATION (when the grid shows Location) and SESSION_NO, so
// that every printed row says whose it is. The table is made anew, empty, only when its fields
// differ: one session's print table stays exactly as it is.
void shapePrintTable(WorkingTable& vtblPrint, int columnCount);

// The print command's copy: every visible data row, in display order, appended to the print
// table as one record of its values in printedColumns, then in the set's columns the table has.
// Group rows are skipped; values are taken by column, so the grid's arrangement of its columns
// changes nothing.
void appendVisibleDataRows(const LogGridEngine& engine, WorkingTable& vtblPrint);

}  // namespace clavix
