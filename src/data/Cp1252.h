#pragma once

#include <string>
#include <string_view>

namespace clavix {

// Texts in the POS tables are Windows-1252 (the stores' ANSI code page). They are kept as
// stored and converted only when shown.
char32_t cp1252ToUnicode(unsigned char byte);
std::string cp1252ToUtf8(std::string_view text);

// Whether the bytes are well-formed UTF-8: a text from this host, not a stored one.
bool isValidUtf8(std::string_view text);

}  // namespace clavix
