/*
 * Drives the export. It first compares each source file's identity, size and record count with the
 * sessions the target holds, counting unchanged ones, skipping unreadable ones, and in a dry run
 * only listing the rest. It then reads the remaining sessions in order, converts each to PressRows
 * and writes it through the target. The read of the next session can overlap the current write.
 * Each location's employee and POS mode tables are read once for all of its sessions.
 */
#include "SessionExport.h"

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <ostream>

#include "DbError.h"
#include "DbfFile.h"
#include "FileAccess.h"
#include "HostPath.h"
#include "LogTables.h"

namespace clavix {

namespace {

// The data layer's messages keep line breaks for the viewer's boxes; one line each here.
std::string oneLine(std::string_view message) {
    std::string line;
    // A run of CR and LF becomes one space, and only between text: "a\r\nb\n" gives "a b", and
    // leading or trailing breaks vanish.
    bool broken = false;
    for (const char c : message) {
        if (c == '\r' || c == '\n') {
            broken = true;
            continue;
        }
        if (broken && !line.empty()) {
            line += ' ';
        }
        broken = false;
        line += c;
    }
    return escapedControls(line);
}

std::string messageOf(const std::exception_ptr& error) {
    try {
        // Rethrowing is the only way to reach the message held in an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return oneLine(caught.what());
    }
}

std::string sessionName(const ExportSource& source) {
    // For example, location "North", number 12 and file "S12.DBF" give "North 12 (S12.DBF)"; an
    // empty location gives "12 (S12.DBF)".
    return (source.location.empty() ? std::string() : source.location + " ") +
           std::to_string(source.number) + " (" + source.fileName + ")";
}

SessionFacts factsOf(const ExportSource& source) {
    const std::filesystem::path given = toHostPath(source.folder + source.fileName);
    // When no differently cased match is found, the path as given is opened, so the error names
    // it.
    const std::filesystem::path path = resolveIgnoringCase(given).value_or(given);
    const std::optional<DbfFile> file = DbfFile::open(path);
    if (!file) {
        throw DbError("Cannot open " + utf8Text(path) + ".");
    }
    const DbfFileMark mark = file->mark();
    return {mark.identity.device, mark.identity.index, file->fileSize(), file->recordCount()};
}

// The employee and POS mode names of each location, read once for all its sessions; a read on
// another thread shares them, as nothing changes them once read.
class LocationNames {
public:
    // The location's tables, or the error that reading its employee table gave.
    LogTables& of(const std::string& folder) {
        // Keyed by the folder text. The first request reads the employees and keeps any error, so
        // that every later session of that location fails with the same error without reading
        // again.
        auto found = names_.find(folder);
        if (found == names_.end()) {
            // The tables sit behind a unique_ptr in a std::map node, so references handed to reads
            // stay valid while other locations are added.
            Names names{std::make_unique<LogTables>(), nullptr};
            names.tables->dbTovan.setDataPath(folder);
            try {
                names.tables->copyEmployees();
            } catch (...) {
                names.error = std::current_exception();
            }
            found = names_.emplace(folder, std::move(names)).first;
        }
        if (found->second.error) {
            std::rethrow_exception(found->second.error);
        }
        return *found->second.tables;
    }

private:
    struct Names {
        std::unique_ptr<LogTables> tables;
        std::exception_ptr error;
    };
    std::map<std::string, Names> names_;
};

struct PendingSession {
    const ExportSource* source = nullptr;
    SessionFacts facts;
};

// The next session is read while one is written, so that both cores work; only one that is
// small enough to hold beside the largest, which keeps memory near one session's.
constexpr std::uint64_t kLargestReadAhead = std::uint64_t{256} * 1024;

std::future<SessionLogRead> startRead(const PendingSession& pending, LocationNames& names,
                                      bool ahead) {
    const ExportSource& source = *pending.source;
    std::promise<SessionLogRead> failed;
    // A failure to read the location's names is returned as a ready future holding the error, so
    // the caller treats it like a failed read.
    try {
        LogTables& tables = names.of(source.folder);
        WorkingTable& employees = tables.vtblEMP;
        WorkingTable& posModes = tables.vtblPOSType;
        const auto read = [&source, &employees, &posModes] {
            return readSessionLog(source.folder, source.fileName, employees, posModes);
        };
        // A deferred read runs inside get() on the calling thread; an async one runs on its own
        // thread while the current session is written.
        return std::async(ahead ? std::launch::async : std::launch::deferred, read);
    } catch (...) {
        failed.set_value({nullptr, std::current_exception()});
    }
    return failed.get_future();
}

}  // namespace

ExportOutcome exportSessions(const std::vector<ExportSource>& sources, ExportTarget& target,
                             bool dryRun, std::ostream& out, std::ostream& progress) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Read once before any writing, so sessions written in this run do not change the comparison.
    const std::map<SessionKey, SessionFacts> stored = target.storedSessions();
    ExportOutcome outcome;
    const auto skip = [&](const ExportSource& source, const std::string& message) {
        ++outcome.skipped;
        progress << "Skipped " << sessionName(source) << ": " << message << '\n';
    };
    std::vector<PendingSession> pending;
    for (const ExportSource& source : sources) {
        SessionFacts facts;
        try {
            facts = factsOf(source);
        } catch (const std::exception& error) {
            skip(source, oneLine(error.what()));
            continue;
        }
        const auto before = stored.find({source.location, source.number});
        // A session is unchanged only when it is stored and all of its facts match; otherwise it
        // counts as new or changed.
        if (before != stored.end() && before->second == facts) {
            ++outcome.unchanged;
            continue;
        }
        if (dryRun) {
            out << "Would export " << sessionName(source) << ": "
                << (before == stored.end() ? "new" : "changed") << ", " << facts.records
                << " records\n";
            ++outcome.exported;
            // In a dry run, the rows counted are the file's record count, because nothing is read.
            outcome.rows += facts.records;
            continue;
        }
        pending.push_back({&source, facts});
    }

    LocationNames names;
    std::future<SessionLogRead> next;
    if (!pending.empty()) {
        next = startRead(pending.front(), names, false);
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const ExportSource& source = *pending[i].source;
        // Taken before the next read starts, so that at most one read is in flight besides the
        // write.
        SessionLogRead read = next.get();
        if (i + 1 < pending.size()) {
            // Both sessions must be small. For example, if either one holds 300000 records, the
            // next read is deferred until its own get().
            const bool ahead = pending[i + 1].facts.records <= kLargestReadAhead &&
                               pending[i].facts.records <= kLargestReadAhead;
            next = startRead(pending[i + 1], names, ahead);
        }
        if (read.error) {
            skip(source, messageOf(read.error));
            continue;
        }
        // The table is owned here, and rows reads it in place, so both live until this iteration's
        // write has finished.
        const std::unique_ptr<WorkingTable> table = std::move(read.table);
        const PressRows rows(*table);
        SessionFacts facts = pending[i].facts;
        // The stored record count is the number of rows actually read.
        facts.records = rows.size();
        const Column& dates = table->column(table->fieldIndex("BTN_DATE"));
        const std::optional<Date> tradingDate =
            rows.size() > 0 && !dates.isNull(0) ? std::optional(dates.date(0)) : std::nullopt;
        // An exception from the target leaves this loop. The future of an async read ahead then
        // waits in its destructor for that read to end.
        target.writeSession({{source.location, source.number}, source.fileName, tradingDate, facts},
                            rows);
        ++outcome.exported;
        outcome.rows += rows.size();
        // The rate covers the time since the start, including the stored-session query and the
        // scan of sources; zero seconds gives a rate of 0.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        progress << "Exported " << sessionName(source) << ": " << rows.size() << " rows; "
                 << outcome.exported << " sessions, " << outcome.rows << " rows so far, "
                 << static_cast<std::uint64_t>(
                        seconds > 0 ? static_cast<double>(outcome.rows) / seconds : 0)
                 << " rows/s\n";
    }
    return outcome;
}

}  // namespace clavix
