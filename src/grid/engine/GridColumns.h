#pragma once

#include <array>
#include <string_view>

#include "FieldKind.h"
#include "SessionLogSchema.h"

namespace clavix {

// A column of the log grid's view, bound to a field of vtblBTN. Columns are addressed by
// their index (gridColumns' order, then setColumns'), whatever their place on screen.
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

// The columns a set of sessions adds: its table holds SESSION_NO, and LOCATION too when the set
// comes from a head office's locations. They follow the eleven in index order, Session No.
// first, so that the columns a table shows are always the first gridColumnCount of them; on
// screen they stand first, Location before Session No.
inline constexpr std::array<GridColumn, 2> setColumns{{
    {"viewBTNLogSESSION_NO", "Session No.", "SESSION_NO", FieldKind::Float},
    {"viewBTNLogLOCATION", "Location", "LOCATION", FieldKind::String},
}};

// Every column index there is: a filter or a saved arrangement may name one of a set's
// columns whatever the table holds now.
inline constexpr int kGridColumnLimit = static_cast<int>(gridColumns.size() + setColumns.size());
// The columns a single session shows.
inline constexpr int kSessionColumnCount = static_cast<int>(gridColumns.size());

// The column of an index below kGridColumnLimit.
constexpr const GridColumn& gridColumn(int index) {
    return index < kSessionColumnCount
               ? gridColumns[static_cast<std::size_t>(index)]
               : setColumns[static_cast<std::size_t>(index - kSessionColumnCount)];
}

// The columns' indexes, for code that names a column.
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
    kSessionNo,
    kLocation,
};
static_assert(gridColumns[kPosMode].fieldName == "TRANS_TYPE");
static_assert(kTransNo + 1 == gridColumns.size());
static_assert(kLocation + 1 == kGridColumnLimit && gridColumn(kLocation).fieldName == "LOCATION");

}  // namespace clavix
