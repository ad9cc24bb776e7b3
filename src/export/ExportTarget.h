#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Date.h"
#include "PressRows.h"

namespace clavix {

// The version of the tables the export writes (docs/database.md); a database holding another
// one is refused rather than written into.
inline constexpr int kExportSchemaVersion = 1;

// A session in the database: its location's name and its number.
struct SessionKey {
    std::string location;
    int number = 0;
    auto operator<=>(const SessionKey&) const = default;
};

// What tells a session file apart from the one exported before: the file (a file renamed over
// another has another identity), its size and its records.
struct SessionFacts {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    std::uint64_t size = 0;
    std::uint64_t records = 0;
    bool operator==(const SessionFacts&) const = default;
};

// One session as the sessions table records it.
struct ExportedSession {
    SessionKey key;
    std::string fileName;
    std::optional<Date> tradingDate;  // the first record's date
    SessionFacts facts;
};

// A database (or stream) the export writes into.
class ExportTarget {
public:
    virtual ~ExportTarget() = default;
    // The facts of every session the target holds, as its export recorded them; empty for a
    // target that keeps none (a stream), whose every session is then written.
    virtual std::map<SessionKey, SessionFacts> storedSessions() = 0;
    // Replaces the session's rows and its record with these as one transaction: a failure, or
    // the process killed, leaves the session as it was before. Fails with the message to show.
    virtual void writeSession(const ExportedSession& session, const PressRows& rows) = 0;
    // The target as messages name it, a password masked.
    virtual std::string description() const = 0;
};

}  // namespace clavix
