#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace clavix {

// "report FOLDER [--session FILE] [--filter FILE] [--group CAPTION]... --pdf OUT.pdf": the
// viewer's print command without the viewer, for head-office batch runs (the initialisers let
// designated initialisers leave fields out).
struct ReportRequest {
    std::string folder{};
    std::optional<std::string> sessionFile{};
    std::optional<std::string> filterFile{};
    std::vector<std::string> groupCaptions{};  // grid column captions, outermost first
    std::string pdfFile{};
};

// Nothing for arguments that do not make a report request.
std::optional<ReportRequest> parseReportRequest(const std::vector<std::string>& args);

// Loads the folder's last session (or the named one) as the viewer does, applies the filter
// file (which switches the filter on), groups the rows by the captions with every group open,
// copies the visible data rows into the print table as
// the print command does, builds the report and writes it as a PDF. Prints the page count;
// with no rows to print there is no page and no PDF is written; a folder without sessions is
// noted. Needs a GUI application
// (offscreen will do) for the fonts; throws with the message to report.
void printReport(const ReportRequest& request, std::ostream& out, std::ostream& notes);

// Runs the command in a GUI application of its own, offscreen where no display is set.
int runReportCommand(const ReportRequest& request);

}  // namespace clavix
