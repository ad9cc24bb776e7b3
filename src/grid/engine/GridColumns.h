#pragma once

#include <array>
#include <string_view>

namespace clavix {

// A column of the log grid's view, bound to a field of vtblBTN. Columns are addressed by
// their index in gridColumns (their declared order), whatever their place on screen.
struct GridColumn {
    std::string_view name;
    std::string_view caption;
    std::string_view fieldName;
};

inline constexpr std::array<GridColumn, 11> gridColumns{{
    {"viewBTNLogBTN_DATE", "Date", "BTN_DATE"},
    {"viewBTNLogBTN_TIME", "Time", "BTN_TIME"},
    {"viewBTNLogBTN_PROMPT", "POS Prompt", "BTN_PROMPT"},
    {"viewBTNLogBTN_NAME", "Button Pressed", "BTN_NAME"},
    {"viewBTNLogBTN_BILLNO", "Order No.", "BTN_BILLNO"},
    {"viewBTNLogBTN_EMP", "Emp No.", "BTN_EMP"},
    {"viewBTNLogEMP_NAME", "Employee Name", "EMP_NAME"},
    {"viewBTNLogBTN_STN", "Station", "BTN_STN"},
    {"viewBTNLogTRANS_TYPE", "POS Mode", "TRANS_TYPE"},
    {"viewBTNLogBTN_AREA", "Area", "BTN_AREA"},
    {"viewBTNLogBTN_TRANID", "Trans #", "BTN_TRANID"},
}};

// The columns' indexes in gridColumns, for code that names a column.
enum GridColumnIndex : int {
    kDate = 0,
    kTime,
    kPrompt,
    kButton,
    kOrderNo,
    kEmpNo,
    kEmpName,
    kStation,
    kPosMode,
    kArea,
    kTransNo,
};
static_assert(gridColumns[kPosMode].fieldName == "TRANS_TYPE");
static_assert(kTransNo + 1 == gridColumns.size());

}  // namespace clavix
