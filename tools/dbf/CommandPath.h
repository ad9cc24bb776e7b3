#pragma once

#include <string>

namespace clavix {

// The one rule for every file or folder named on clavix-dbf's command line. A complete path
// stays as given. On Windows, one rooted without a drive letter ("\data\x" or "/data/x") is on
// the current folder's drive, as Windows itself reads it, and one with a drive letter but not
// rooted ("D:x") is completed by Windows within that drive's current folder. Any other name is
// within the current folder. The result is the full name that the data layer opens and that
// messages show.
std::string fullCommandPath(const std::string& given);

}  // namespace clavix
