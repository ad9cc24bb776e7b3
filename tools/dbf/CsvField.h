#pragma once

#include <QString>
#include <string>

namespace clavix {

// A CSV field in UTF-8 as RFC 4180 has it: a text with a comma, a quote or a line break is
// quoted, its quotes doubled; any other text stands as it is.
std::string csvField(const QString& text);

}  // namespace clavix
