#pragma once

#include <string>

#include "FieldKind.h"

namespace clavix {

// A field's definition: name, kind, and for text its size in characters.
struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::String;
    int size = 0;

    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

}  // namespace clavix
