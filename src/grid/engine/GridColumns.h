#pragma once

#include <array>
#include <string_view>

#include "FieldKind.h"
#include "SessionLogSchema.h"

namespace clavix {

// A column of the log grid's view, bound to a field of vtblBTN. Columns are addressed by
// their index in gridColumns (their declared order), whatever their place on screen.
struct GridColumn {
    std::string_view name;
    std::string_view caption;
    std::string_view fieldName;
    FieldKind kind;
};

// The column the session log's schema gives a field.
consteval GridColumn gridColumnOf(std::string_view fieldName) {
    const SessionLogField& field = sessionLogField(fieldName);
    return {field.column, field.caption, field.name, field.kind};
}

inline constexpr std::array<GridColumn, 11> gridColumns{{
    gridColumnOf("BTN_DATE"),
    gridColumnOf("BTN_TIME"),
    gridColumnOf("BTN_PROMPT"),
    gridColumnOf("BTN_NAME"),
    gridColumnOf("BTN_BILLNO"),
    gridColumnOf("BTN_EMP"),
    gridColumnOf("EMP_NAME"),
    gridColumnOf("BTN_STN"),
    gridColumnOf("TRANS_TYPE"),
    gridColumnOf("BTN_AREA"),
    gridColumnOf("BTN_TRANID"),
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
