#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace clavix {

// What `clavix-dbf rows` is asked for (the initialisers let designated initialisers leave
// fields out).
struct RowsRequest {
    std::string folder{};
    std::optional<std::string> sessionFile{};  // the folder's last session when not given
    std::optional<std::string> filterFile{};
    std::vector<std::string> groupCaptions{};  // outermost first
    bool expandAll = false;
    bool describeOnly = false;
};

// The viewer's session without a window: loads the folder as the viewer does, applies the
// filter file (which switches the filter on) and the grouping, and prints byte for byte what
// Ctrl+A then Ctrl+C would copy: the caption line of the header row (grouped columns leave
// it), then every visible row, CR LF between lines and none after the last. A folder without
// sessions is noted. With describeOnly it prints the filter description alone. Fails with an
// exception whose message is the error to report.
void printRows(const RowsRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
