#pragma once

#include <string>
#include <string_view>

#include "Value.h"

namespace clavix {

// What a disk table's lookup field needs of the table it looks names up in: a working table
// serves, without the disk table knowing working tables.
class LookupTable {
public:
    virtual ~LookupTable() = default;

    virtual const std::string& name() const = 0;
    virtual bool isActive() const = 0;
    virtual void Open() = 0;
    // -1 when absent.
    virtual int fieldIndex(std::string_view fieldName) const = 0;
    // The result field of the first row whose matched field equals the key (a null key matches
    // the first null); no value when no row does.
    virtual Value lookUp(int matchedField, const Value& key, int resultField) const = 0;

protected:
    LookupTable() = default;
    LookupTable(const LookupTable&) = default;
    LookupTable& operator=(const LookupTable&) = default;
};

}  // namespace clavix
