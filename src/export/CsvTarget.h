#pragma once

#include <iosfwd>
#include <string>

#include "ExportTarget.h"

namespace clavix {

// The presses as CSV on a stream (RFC 4180 quoting, LF line ends), for another engine's bulk
// loader: a header line of the column names, then every row of every session. A null is an
// empty field, an empty text a quoted one ("") as PostgreSQL's COPY reads them. Keeps no
// sessions: every chosen session is written.
class CsvTarget : public ExportTarget {
public:
    explicit CsvTarget(std::ostream& out);

    std::map<SessionKey, SessionFacts> storedSessions() override { return {}; }
    void writeSession(const ExportedSession& session, const PressRows& rows) override;
    std::string description() const override { return "standard output"; }

private:
    std::ostream& out_;
    bool headerWritten_ = false;
};

// A double in its shortest form that reads back as the same value.
std::string shortestNumberText(double value);

}  // namespace clavix
