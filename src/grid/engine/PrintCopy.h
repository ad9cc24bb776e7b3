#pragma once

#include <array>

#include "GridColumns.h"

namespace clavix {

class LogGridEngine;
class WorkingTable;

// The grid columns whose values the print command copies, in the print table's field order.
inline constexpr std::array<int, 11> printedColumns{kDate,    kTime,    kEmpNo,   kStation,
                                                    kOrderNo, kArea,    kTransNo, kPrompt,
                                                    kButton,  kEmpName, kPosMode};

// The print command's copy: every visible data row, in display order, appended to the print
// table as one record of its values in printedColumns. Group rows are skipped; values are
// taken by column, so the grid's arrangement of its columns changes nothing.
void appendVisibleDataRows(const LogGridEngine& engine, WorkingTable& vtblPrint);

}  // namespace clavix
