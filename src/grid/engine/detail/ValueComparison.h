#pragma once

#include <QStringView>
#include <string_view>

#include "Value.h"

namespace clavix {

// How a record's value v compares with a condition's value c: -1 below, 0 equal, 1 above.
// A null equals a null and is below every other value; small integers and floats compare by
// value; texts case-sensitively by character code; dates by day. A v that cannot be compared
// with c (another kind) counts as below it.
int compareValues(const Value& v, const Value& c);

// Stored Windows-1252 texts by the character codes they show as.
int compareStoredTexts(std::string_view a, std::string_view b);

// compareValues for a record's stored text v, without making a value of it.
int compareTextWith(std::string_view v, const Value& c);

// The LIKE test: "%" stands for any run of characters (the empty one too), "_" for exactly
// one character, every other character for itself, letter case included; the pattern must
// cover the whole text.
bool likeMatches(QStringView text, QStringView pattern);
// The same over texts of single-byte characters, such as the digits of a number.
bool likeMatches(std::string_view text, std::string_view pattern);

}  // namespace clavix
