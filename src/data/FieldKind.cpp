/*
 * Gives each field kind its display name, groups kinds into families so that a declared field can
 * be checked against a file field, and reads a DBF field descriptor's type letter, width and
 * decimals as a kind. sameFamily compares only the numbers that the private family function hands
 * out.
 */
#include "FieldKind.h"

namespace clavix {

std::string_view kindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::String:
            return "String";
        case FieldKind::SmallInt:
            return "SmallInt";
        case FieldKind::Integer:
            return "Integer";
        case FieldKind::Boolean:
            return "Boolean";
        case FieldKind::Float:
            return "Float";
        case FieldKind::Date:
            return "Date";
        case FieldKind::Memo:
            return "Memo";
        case FieldKind::Blob:
            return "Blob";
    }
    // Reached only for a value outside the eight enumerators, such as an integer cast to
    // FieldKind, because the switch names every kind.
    return "Unknown";
}

namespace {

// The numbers are labels, and only their equality matters. SmallInt and Integer share 1, and Memo
// and Blob share 5, so a declared Integer binds a file SmallInt, while String never binds Date.
int family(FieldKind kind) {
    switch (kind) {
        case FieldKind::String:
            return 0;
        case FieldKind::SmallInt:
        case FieldKind::Integer:
            return 1;
        case FieldKind::Float:
            return 2;
        case FieldKind::Date:
            return 3;
        case FieldKind::Boolean:
            return 4;
        case FieldKind::Memo:
        case FieldKind::Blob:
            return 5;
    }
    return -1;
}

}  // namespace

bool sameFamily(FieldKind declared, FieldKind actual) {
    return family(declared) == family(actual);
}

std::optional<FieldKind> kindOfFileField(char type, int width, int decimals) {
    switch (type) {
        case 'C':
            return FieldKind::String;
        case 'D':
            return FieldKind::Date;
        case 'N':
        case 'F':
            // A width of at most 4 with no decimals holds no more than "9999" or "-999", which
            // fits SmallInt. For example, N width 4 with 0 decimals gives SmallInt, and N width 5,
            // or any width with 2 decimals, gives Float.
            return decimals == 0 && width <= 4 ? FieldKind::SmallInt : FieldKind::Float;
        case 'I':
            return FieldKind::Integer;
        case 'L':
            return FieldKind::Boolean;
        case 'M':
            return FieldKind::Memo;
        case 'B':
        case 'G':
        case 'P':
            return FieldKind::Blob;
        default:
            return std::nullopt;
    }
}

}  // namespace clavix
