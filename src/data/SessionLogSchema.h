#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "FieldKind.h"

namespace clavix {

// One field of a loaded session log (vtblBTN), as every part of the viewer knows it.
struct SessionLogField {
    std::string_view name;
    FieldKind kind;
    int size;                  // characters, for text; 0 otherwise
    std::string_view column;   // the grid column that shows it; empty for none
    std::string_view caption;  // that column's caption
    bool printed;              // a field of the print table, vtblPrint
};

// The session log's one schema, in the table's field order: the ten stored fields, then the
// two names the lookups resolve. The print table has the same definitions, in the same order;
// BTN_TYPE is defined there without a field, since the report does not print the mode number.
inline constexpr std::array<SessionLogField, 12> sessionLogSchema{{
    {"BTN_DATE", FieldKind::Date, 0, "viewBTNLogBTN_DATE", "Date", true},
    {"BTN_TIME", FieldKind::String, 8, "viewBTNLogBTN_TIME", "Time", true},
    {"BTN_EMP", FieldKind::SmallInt, 0, "viewBTNLogBTN_EMP", "Emp No.", true},
    {"BTN_STN", FieldKind::SmallInt, 0, "viewBTNLogBTN_STN", "Station", true},
    {"BTN_BILLNO", FieldKind::Float, 0, "viewBTNLogBTN_BILLNO", "Order No.", true},
    {"BTN_TYPE", FieldKind::SmallInt, 0, "", "", false},
    {"BTN_AREA", FieldKind::SmallInt, 0, "viewBTNLogBTN_AREA", "Area", true},
    {"BTN_TRANID", FieldKind::Float, 0, "viewBTNLogBTN_TRANID", "Trans #", true},
    {"BTN_PROMPT", FieldKind::String, 30, "viewBTNLogBTN_PROMPT", "POS Prompt", true},
    {"BTN_NAME", FieldKind::String, 20, "viewBTNLogBTN_NAME", "Button Pressed", true},
    {"EMP_NAME", FieldKind::String, 25, "viewBTNLogEMP_NAME", "Employee Name", true},
    {"TRANS_TYPE", FieldKind::String, 20, "viewBTNLogTRANS_TYPE", "POS Mode", true},
}};

// How many fields the print table has.
inline constexpr std::size_t kPrintedFieldCount = [] {
    std::size_t count = 0;
    for (const SessionLogField& field : sessionLogSchema) {
        count += field.printed ? 1 : 0;
    }
    return count;
}();

// The schema's entry of a field name; the compiler refuses a name that is not there.
consteval const SessionLogField& sessionLogField(std::string_view name) {
    for (const SessionLogField& field : sessionLogSchema) {
        if (field.name == name) {
            return field;
        }
    }
    throw "not a field of the session log";
}

}  // namespace clavix
