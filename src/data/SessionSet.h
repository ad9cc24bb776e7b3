#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Date.h"
#include "SessionHeadline.h"
#include "WorkingTable.h"

namespace clavix {

// Sets of sessions: the rows of several sessions, of one location or several, in one table.

// The two fields a set's table holds after the twelve of a session log.
inline constexpr const char* kLocationField = "LOCATION";
inline constexpr int kLocationFieldSize = 40;
inline constexpr const char* kSessionNoField = "SESSION_NO";

// One row of a head office's location list.
struct SetLocation {
    std::string name;
    std::string folder;
};

// Which locations a set draws from: the current one, those named, or every one listed.
struct LocationChoice {
    enum class Kind { Current, Named, All };
    Kind kind = Kind::Current;
    std::vector<std::string> names;  // for Named, as the location list has them
};

// Which sessions of each chosen location: the one chosen in the selector (in the current
// location; elsewhere the newest, as choosing that location would load), a range of session
// numbers, or all; then, when given, only those whose trading date lies within [since, until].
struct SessionChoice {
    enum class Kind { Chosen, Numbers, All };
    Kind kind = Kind::Chosen;
    int firstNumber = 0;  // for Numbers, both ends included
    int lastNumber = 0;
    std::optional<Date> since;
    std::optional<Date> until;

    static SessionChoice chosen() { return {}; }
    static SessionChoice all() { return {Kind::All, 0, 0, std::nullopt, std::nullopt}; }
    static SessionChoice numbers(int first, int last) {
        return {Kind::Numbers, first, last, std::nullopt, std::nullopt};
    }
    static SessionChoice dates(std::optional<Date> since, std::optional<Date> until);
    // The seven days that end today, today included.
    static SessionChoice lastSevenDays(Date today);
    // From the first of today's month to today.
    static SessionChoice thisMonth(Date today);
};

struct SetChoice {
    LocationChoice locations;
    SessionChoice sessions;
};

// Where the set is chosen from: the location list (empty in a store's own folder), the
// current location's folder, and the file chosen in the selector (empty for none).
struct SetSource {
    std::vector<SetLocation> locations;
    std::string currentFolder;
    std::string chosenFile;
};

// One session of a set.
struct SetMember {
    std::string locationName;  // empty in a store's own folder
    std::string locationFolder;
    std::string fileName;
    int number = 0;
    SessionHeadline headline;
    // Why the headline could not be read; the load reports the file as skipped.
    std::optional<std::string> headlineError;
};

// A chosen set: its members in location order (the location list's), then session order
// (the selector's).
struct SessionSet {
    std::vector<SetMember> members;
    // Whether the locations come from a location list: the table then has a LOCATION field.
    bool fromLocationList = false;
    // What the choice decided that the user may not expect: a location listed twice (the
    // first listing is used), a location whose folder does not exist.
    std::vector<std::string> notes;

    // Whether the set's table has the two further fields: when it holds more than one session.
    bool isMultiSession() const { return members.size() > 1; }
    std::uint64_t recordCount() const;
};

// Chooses the members of a set, reading the headlines of the chosen locations' sessions.
// Sessions without a date (their first record damaged, or their headline unreadable) count
// as dated like the session before them in the selector's order, or else the one after: a
// session starts after the one before it. Empty sessions hold no rows and are left out of a
// range of dates. Fails with DbError for a name the location list does not hold, and for
// named locations without a location list.
SessionSet chooseSessionSet(const SetSource& source, const SetChoice& choice);

// "Locations: North, South; sessions 320 to 349 (30); 2026-12-01 to 2026-12-30": the set's
// locations (or "all N locations"), its sessions and its first and last trading dates.
std::string describeSessionSet(const SessionSet& set);

// The fields of a set's table: the twelve of a session log, then LOCATION when the set comes
// from a location list, then SESSION_NO; just the twelve for a set of one session.
std::vector<FieldDef> sessionSetFieldDefs(const SessionSet& set);

struct SetLoadProgress {
    std::size_t sessionsRead = 0;  // loaded or skipped
    std::size_t sessionCount = 0;
    std::uint64_t pressesRead = 0;
};

struct SkippedFile {
    std::string file;  // the full file name, as messages show it
    std::string message;

    friend bool operator==(const SkippedFile&, const SkippedFile&) = default;
};

struct SetLoadOptions {
    // Called after each session is read, one call at a time, on any of the load's threads.
    std::function<void(const SetLoadProgress&)> progress;
    // Looked at before and after each file is read; once set, the load stops.
    const std::atomic<bool>* cancel = nullptr;
    // 0: as many as the machine runs at once.
    unsigned threads = 0;
};

struct SessionSetLoad {
    // A new table named vtblBTN; null when the load was cancelled.
    std::unique_ptr<WorkingTable> table;
    // Files that could not be read whole, in the set's order; their rows are left out.
    std::vector<SkippedFile> skipped;
    bool cancelled = false;
};

// Reads the members in parallel, each file on one thread, into one table with the fields of
// sessionSetFieldDefs, in the set's order. Each location resolves employee names from its own
// employee table; a location whose employee table cannot be read has its sessions skipped.
SessionSetLoad loadSessionSet(const SessionSet& set, const SetLoadOptions& options = {});

}  // namespace clavix
