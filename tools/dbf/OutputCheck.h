#pragma once

#include <string>

namespace clavix {

// The cheap look a command takes before its long work at the file it will write at the end:
// its folder is there, is a folder and may be written in, and nothing but a file stands at
// its name. Throws FileAccessError with the save's own words otherwise. The write itself still
// goes through the safe save, which checks again.
void checkOutputFile(const std::string& fileName);

}  // namespace clavix
