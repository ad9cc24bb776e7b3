#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "ExportTarget.h"

namespace clavix {

// Whether the text names a target: sqlite:FILE, postgresql:CONNINFO (a libpq connection
// string, or a postgresql:// URI whole) or csv:- (standard output).
bool isTargetName(const std::string& text);

// Opens the target the text names; the CSV one writes on out. readOnly: a dry run.
std::unique_ptr<ExportTarget> openTarget(const std::string& text, bool readOnly, std::ostream& out);

}  // namespace clavix
