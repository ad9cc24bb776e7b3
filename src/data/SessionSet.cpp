/*
 * Chooses sessions across one or more locations and loads them into one table. chooseSessionSet
 * picks the locations, notes and drops folders that do not exist, lists each folder's sessions and
 * reads their headlines to filter them by number or by date. describeSessionSet and
 * sessionSetFieldDefs depend only on the members chosen. loadSessionSet prepares one set of name
 * tables per distinct folder, then reads the member files in parallel through runInOrder,
 * appending each file's rows to the shared table on the take side and checking for cancellation on
 * both sides.
 */
#include "SessionSet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <thread>

#include "DbError.h"
#include "HostPath.h"
#include "LogTables.h"
#include "ParallelParts.h"
#include "SessionFiles.h"

namespace clavix {

namespace {

std::string isoDate(Date date) {
    char text[16];
    // For example, the 7th day of the 3rd month of 2026 gives "2026-03-07".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

struct ChosenLocation {
    std::string name;
    std::string folder;
};

// The first listing of each name, in the list's order, noting the names listed more than once.
std::vector<ChosenLocation> chooseLocations(const SetSource& source, const LocationChoice& choice,
                                            std::vector<std::string>& notes) {
    const auto& listed = source.locations;
    // For Current the one location is the current folder, named after the first listed location
    // with that folder, or unnamed when none matches; the list may then be empty.
    if (choice.kind == LocationChoice::Kind::Current) {
        const auto current = std::find_if(
            listed.begin(), listed.end(),
            [&](const SetLocation& location) { return location.folder == source.currentFolder; });
        return {{current != listed.end() ? current->name : std::string(), source.currentFolder}};
    }
    if (listed.empty()) {
        throw DbError("There is no location list here to choose locations from");
    }
    // Every named location is checked before any is chosen, so one unknown name fails the whole
    // choice.
    for (const std::string& name : choice.names) {
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const SetLocation& location) { return location.name == name; })) {
            throw DbError("The location list holds no location named \"" + name + "\"");
        }
    }
    const auto wanted = [&](const std::string& name) {
        // For All, choice.names is ignored.
        return choice.kind == LocationChoice::Kind::All ||
               std::find(choice.names.begin(), choice.names.end(), name) != choice.names.end();
    };
    std::vector<ChosenLocation> chosen;
    for (const SetLocation& location : listed) {
        if (!wanted(location.name)) {
            continue;
        }
        const auto first = std::find_if(chosen.begin(), chosen.end(), [&](const ChosenLocation& c) {
            return c.name == location.name;
        });
        // Duplicates are matched by name: a list of A at /x, B at /y and A at /z gives A at /x and
        // B at /y, plus a note about /z.
        if (first == chosen.end()) {
            chosen.push_back({location.name, location.folder});
        } else {
            notes.push_back("\"" + location.name + "\" is listed more than once; its first " +
                            "listing, folder " + first->folder + ", is used, not folder " +
                            location.folder);
        }
    }
    return chosen;
}

bool folderExists(const std::string& folder) {
    // An empty folder is the working directory and counts as existing; any other folder is looked
    // up on the host with letter case ignored.
    return folder.empty() || resolveIgnoringCase(toHostPath(folder)).has_value();
}

struct Listed {
    SessionEntry entry;
    int number = 0;
    std::optional<SetMember> member;  // once its headline is read
};

SetMember memberOf(const ChosenLocation& location, const SessionEntry& entry, int number) {
    SetMember member{location.name, location.folder, entry.fileName, number, {}, std::nullopt};
    // A headline failure is kept as headlineError instead of thrown, so one unreadable file does
    // not stop the choice; the load later reports it as skipped.
    try {
        member.headline = readSessionHeadline(location.folder, entry.fileName);
    } catch (const DbError& error) {
        member.headlineError = error.what();
    }
    return member;
}

// The dates by which a range of dates judges each session: its own, else the one before's,
// else the one after's.
std::vector<std::optional<Date>> judgedDates(const std::vector<SetMember>& members) {
    // The first pass carries each date forward, and the second fills only the remaining gaps
    // backward. Dates of none, 3 May, none and 5 May become 3, 3, 3 and 5 May.
    std::vector<std::optional<Date>> dates(members.size());
    std::optional<Date> carried;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].headline.tradingDate) {
            carried = members[i].headline.tradingDate;
        }
        dates[i] = carried;
    }
    carried.reset();
    for (std::size_t i = members.size(); i-- > 0;) {
        if (members[i].headline.tradingDate) {
            carried = members[i].headline.tradingDate;
        }
        if (!dates[i]) {
            dates[i] = carried;
        }
    }
    return dates;
}

void addSessions(const SetSource& source, const SessionChoice& choice,
                 const ChosenLocation& location, SessionSet& set) {
    std::vector<SessionEntry> entries;
    // listSessions hands over entries as it goes, so those added before a failure are still used
    // after the note.
    try {
        listSessions(location.folder,
                     [&entries](const SessionEntry& entry) { entries.push_back(entry); });
    } catch (const DbError& error) {
        set.notes.push_back((location.name.empty() ? location.folder : location.name) + ": " +
                            error.what());
    }
    if (entries.empty()) {
        return;
    }
    std::vector<SessionEntry> picked;
    switch (choice.kind) {
        case SessionChoice::Kind::Chosen: {
            // The selector's file counts only in the current folder; elsewhere, or when it is not
            // listed, the last entry, the newest, is taken.
            const bool current = location.folder == source.currentFolder;
            const auto chosen =
                std::find_if(entries.begin(), entries.end(), [&](const SessionEntry& entry) {
                    return current && entry.fileName == source.chosenFile;
                });
            picked.push_back(chosen != entries.end() ? *chosen : entries.back());
            break;
        }
        case SessionChoice::Kind::Numbers:
            for (const SessionEntry& entry : entries) {
                // shownText is the session number in decimal, so stoi gets it back; both ends are
                // included, so 320 to 349 takes 30 sessions at most.
                const int number = std::stoi(entry.shownText);
                if (number >= choice.firstNumber && number <= choice.lastNumber) {
                    picked.push_back(entry);
                }
            }
            break;
        case SessionChoice::Kind::All:
            picked = entries;
            break;
    }
    const bool byDate = choice.since || choice.until;
    // A range of dates judges an undated session by its neighbours, so it reads them all.
    const std::vector<SessionEntry>& read = byDate ? entries : picked;
    std::vector<SetMember> members;
    members.reserve(read.size());
    for (const SessionEntry& entry : read) {
        members.push_back(memberOf(location, entry, std::stoi(entry.shownText)));
    }
    const std::vector<std::optional<Date>> dates =
        byDate ? judgedDates(members) : std::vector<std::optional<Date>>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        SetMember& member = members[i];
        if (byDate) {
            const bool isPicked = std::any_of(
                picked.begin(), picked.end(),
                [&](const SessionEntry& entry) { return entry.fileName == member.fileName; });
            // A session whose headline failed is kept even with a count of 0, so that the load can
            // report it as skipped.
            const bool empty = !member.headlineError && member.headline.recordCount == 0;
            // With since set to 1 May, a session judged as dated 30 April is dropped, even when
            // its own date is missing and the one before supplied it.
            if (!isPicked || empty || !dates[i] || (choice.since && *dates[i] < *choice.since) ||
                (choice.until && *dates[i] > *choice.until)) {
                continue;
            }
        }
        // Members keep the listing's order, which sorts by upper-cased name.
        set.members.push_back(std::move(member));
    }
}

}  // namespace

SessionChoice SessionChoice::dates(std::optional<Date> since, std::optional<Date> until) {
    // Starting from all means the date range applies to every session of each location.
    SessionChoice choice = all();
    choice.since = since;
    choice.until = until;
    return choice;
}

SessionChoice SessionChoice::lastSevenDays(Date today) {
    // Today's day number minus 6 through today: seven days, for example day numbers 100 to 106.
    return dates(Date::fromDayNumber(today.dayNumber() - 6), today);
}

SessionChoice SessionChoice::thisMonth(Date today) {
    return dates(Date::fromYmd(today.year(), today.month(), 1), today);
}

std::uint64_t SessionSet::recordCount() const {
    std::uint64_t count = 0;
    for (const SetMember& member : members) {
        // Summed into 64 bits, since many 32-bit counts together may exceed 32 bits.
        count += member.headline.recordCount;
    }
    return count;
}

SessionSet chooseSessionSet(const SetSource& source, const SetChoice& choice) {
    SessionSet set;
    // Set from whether a list exists, whatever the location choice is, so a Current choice made
    // from a list still gets LOCATION.
    set.fromLocationList = !source.locations.empty();
    for (const ChosenLocation& location : chooseLocations(source, choice.locations, set.notes)) {
        if (!folderExists(location.folder)) {
            // The note names the location, or its folder when it has no name.
            set.notes.push_back((location.name.empty() ? location.folder : location.name) +
                                ": the folder " + location.folder + " does not exist");
            continue;
        }
        addSessions(source, choice.sessions, location, set);
    }
    return set;
}

std::string describeSessionSet(const SessionSet& set) {
    if (set.members.empty()) {
        return "No sessions";
    }
    std::string text;
    if (set.fromLocationList) {
        std::vector<std::string> names;
        for (const SetMember& member : set.members) {
            // Names keep the order of their first appearance among the members.
            if (std::find(names.begin(), names.end(), member.locationName) == names.end()) {
                names.push_back(member.locationName);
            }
        }
        // Up to four names are written out; five or more give, for example, "5 locations; ".
        constexpr std::size_t kNamedLocations = 4;
        if (names.size() == 1) {
            text = "Location: " + names.front() + "; ";
        } else if (names.size() <= kNamedLocations) {
            text = "Locations: ";
            for (std::size_t i = 0; i < names.size(); ++i) {
                text += (i > 0 ? ", " : "") + names[i];
            }
            text += "; ";
        } else {
            text = std::to_string(names.size()) + " locations; ";
        }
    }
    // The lowest and highest numbers are taken across all locations together.
    const auto [lowest, highest] = std::minmax_element(
        set.members.begin(), set.members.end(),
        [](const SetMember& a, const SetMember& b) { return a.number < b.number; });
    if (set.members.size() == 1) {
        text += "session " + std::to_string(lowest->number);
    } else {
        text += "sessions " + std::to_string(lowest->number) + " to " +
                std::to_string(highest->number) + " (" + std::to_string(set.members.size()) + ")";
    }
    std::optional<Date> first;
    std::optional<Date> last;
    for (const SetMember& member : set.members) {
        // Only dated members count; with none dated, the text has no date part.
        if (const auto& date = member.headline.tradingDate) {
            first = first ? std::min(*first, *date) : *date;
            last = last ? std::max(*last, *date) : *date;
        }
    }
    if (first) {
        text += "; " + isoDate(*first);
        if (*last != *first) {
            text += " to " + isoDate(*last);
        }
    }
    return text;
}

std::vector<FieldDef> sessionSetFieldDefs(const SessionSet& set) {
    std::vector<FieldDef> defs = sessionLogFieldDefs();
    // A set of one session keeps the plain twelve fields, which matches take appending it with no
    // extra values.
    if (set.isMultiSession()) {
        if (set.fromLocationList) {
            defs.push_back({kLocationField, FieldKind::String, kLocationFieldSize});
        }
        defs.push_back({kSessionNoField, FieldKind::Float, 0});
    }
    return defs;
}

namespace {

// The name tables of one location, read once before its sessions.
struct LocationNames {
    LogTables tables;
    std::optional<SkippedFile> failure;
};

// bad_alloc is rethrown rather than turned into a skipped file; any other std::exception supplies
// its message.
std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

struct MemberRead {
    std::unique_ptr<WorkingTable> rows;
    std::optional<SkippedFile> skipped;
};

}  // namespace

SessionSetLoad loadSessionSet(const SessionSet& set, const SetLoadOptions& options) {
    const auto cancelled = [&options] {
        return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
    };
    std::map<std::string, std::unique_ptr<LocationNames>> names;
    for (const SetMember& member : set.members) {
        // Keyed by folder, so every member of one folder shares one set of name tables, prepared
        // once here before any thread starts.
        auto& location = names[member.locationFolder];
        if (location) {
            continue;
        }
        location = std::make_unique<LocationNames>();
        LogTables& tables = location->tables;
        tables.dbTovan.setDataPath(member.locationFolder);
        try {
            // A failure is stored for the location, and every session there is then skipped with
            // this same file and message.
            tables.copyEmployees();
        } catch (const DbError& error) {
            location->failure = SkippedFile{tables.tblEmp.fullFileName(), error.what()};
        }
        // Open before the reads share it: opening is the one change a lookup makes.
        tables.vtblPOSType.Open();
    }

    SessionSetLoad load;
    load.table = std::make_unique<WorkingTable>("vtblBTN", sessionSetFieldDefs(set));
    load.table->Open();
    // Reserves by the headline counts, read when the set was chosen.
    load.table->reserve(set.recordCount());
    const bool withLocation = set.isMultiSession() && set.fromLocationList;
    SetLoadProgress progress{0, set.members.size(), 0};

    const unsigned threads =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    // make runs on worker threads and only reads shared data, including name tables that were
    // opened before the reads.
    const auto make = [&](std::size_t index) {
        const SetMember& member = set.members[index];
        MemberRead read;
        const std::string file = sessionFilePath(member.locationFolder, member.fileName);
        LocationNames& location = *names.at(member.locationFolder);
        // A cancelled read returns empty, and take ignores it.
        if (cancelled()) {
            return read;
        }
        // A headline error takes precedence over the location's employee-table failure.
        if (member.headlineError) {
            read.skipped = SkippedFile{file, *member.headlineError};
        } else if (location.failure) {
            read.skipped = location.failure;
        } else {
            SessionLogRead session =
                readSessionLog(member.locationFolder, member.fileName, location.tables.vtblEMP,
                               location.tables.vtblPOSType, CopyThreading{1});
            if (session.error) {
                // Part of a session would read as the whole of it among the others.
                read.skipped = SkippedFile{file, messageOf(session.error)};
            } else {
                read.rows = std::move(session.table);
            }
        }
        return read;
    };
    // take is where the shared load and progress change; the skipped list is documented to follow
    // the set's order.
    const auto take = [&](std::size_t index, MemberRead read) {
        if (cancelled()) {
            return;
        }
        const SetMember& member = set.members[index];
        if (read.skipped) {
            load.skipped.push_back(std::move(*read.skipped));
        } else if (read.rows) {
            std::vector<Value> more;
            // The extra values follow sessionSetFieldDefs: LOCATION first, then SESSION_NO.
            if (withLocation) {
                more.push_back(Value::text(member.locationName));
            }
            if (set.isMultiSession()) {
                more.push_back(Value::number(member.number));
            }
            load.table->appendTable(*read.rows, more);
            // Counts rows actually copied, not the headline's count.
            progress.pressesRead += read.rows->RecordCount();
        }
        // Skipped files count as read too, so the last call reports sessionsRead equal to
        // sessionCount.
        ++progress.sessionsRead;
        if (options.progress) {
            options.progress(progress);
        }
    };
    runInOrder(set.members.size(), OrderedLimits{threads, threads}, make, take);
    // A cancellation seen after the last read still discards the table.
    if (cancelled()) {
        load.table.reset();
        load.cancelled = true;
    }
    return load;
}

}  // namespace clavix
