#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace clavix {

// A value as one cell of a tab-separated dump line: texts converted from Windows-1252 to
// UTF-8 with backslash, tab, CR and LF escaped; no value as \N.
std::string dumpCell(const Value& value);

// A stored Windows-1252 text (a field name, a type letter) as a dump cell.
std::string dumpText(std::string_view stored);

// A message as the tool prints it on a terminal: its line breaks (CR LF, or a CR alone as the
// table layer's fixed texts hold one) as line feeds, as the viewer's error box shows them, and
// every other control escaped, so that nothing in it moves the cursor or changes the terminal.
std::string terminalMessage(std::string_view message);

// The cells joined by tabs, ending in a line feed.
std::string dumpLine(const std::vector<std::string>& cells);

}  // namespace clavix
