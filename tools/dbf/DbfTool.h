#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace clavix {

// The commands this build of clavix-dbf offers: info, dump and load everywhere, rows, report
// and activity where the viewer's libraries are built.
const std::vector<CommandRow>& commandTable();

// The whole tool: reads the command line, runs the command, and returns the exit status: 0
// done, 1 failed (the message is the last line of notes), 2 a wrong command line (the message
// names the word, and how to get the usage).
int runDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& notes);

}  // namespace clavix
