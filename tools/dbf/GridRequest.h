#pragma once

#include <optional>
#include <string>
#include <vector>

namespace clavix {

class LogGridEngine;

// What rows and report ask of the grid: a filter file (which switches the filter on) and a
// grouping by column captions, outermost first. Both are read before anything is loaded, so
// that a bad file or caption is reported first; the engine applies them to every load.
void applyGridRequest(LogGridEngine& engine, const std::optional<std::string>& filterFile,
                      const std::vector<std::string>& groupCaptions);

}  // namespace clavix
