#pragma once

#include <QString>
#include <cstddef>

#include "Column.h"
#include "Cp1252.h"
#include "Value.h"

namespace clavix {

// The one text a value shows as: in grid cells, filter lists, condition texts, group rows,
// the clipboard and the report. Dates in the user's short date format, numbers in plain
// decimal (a float in its shortest form of up to 15 significant digits), texts converted from
// Windows-1252 with trailing blanks already gone, no value as nothing.
QString displayText(const Value& value);
QString displayText(const Column& column, std::size_t row);

// A stored Windows-1252 text as shown.
QString textFromStored(std::string_view stored);
QString shortDateText(Date date);

}  // namespace clavix
