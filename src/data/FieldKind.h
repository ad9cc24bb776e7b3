#pragma once

#include <optional>
#include <string_view>

namespace clavix {

// The kinds a field can have, named as the table layer's messages name them.
enum class FieldKind { String, SmallInt, Integer, Boolean, Float, Date, Memo, Blob };

std::string_view kindName(FieldKind kind);

// Two kinds are of one family when a declared field of the one may bind a file field of the other.
bool sameFamily(FieldKind declared, FieldKind actual);

// The kind a DBF field descriptor reads as; nothing when the type letter gives no kind.
std::optional<FieldKind> kindOfFileField(char type, int width, int decimals);

}  // namespace clavix
