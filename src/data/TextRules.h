#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clavix {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view text);

// The integer conversion of the POS platform: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing else, not even a
// trailing blank. Nothing when the text does not convert or leaves the 32-bit range.
std::optional<int> parseInteger(std::string_view text);
// As parseInteger, failing with "'%s' is not a valid integer value".
int integerFromText(std::string_view text);

}  // namespace clavix
