#include "SessionExport.h"

#include <chrono>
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
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return oneLine(caught.what());
    }
}

std::string sessionName(const ExportSource& source) {
    return (source.location.empty() ? std::string() : source.location + " ") +
           std::to_string(source.number) + " (" + source.fileName + ")";
}

SessionFacts factsOf(const ExportSource& source) {
    const std::filesystem::path given = toHostPath(source.folder + source.fileName);
    const std::filesystem::path path = resolveIgnoringCase(given).value_or(given);
    const std::optional<DbfFile> file = DbfFile::open(path);
    if (!file) {
        throw DbError("Cannot open " + utf8Text(path) + ".");
    }
    const DbfFileMark mark = file->mark();
    return {mark.identity.device, mark.identity.index, file->fileSize(), file->recordCount()};
}

// The employee and POS mode names of one location, read once for all its sessions.
struct LocationNames {
    std::string folder;
    std::unique_ptr<LogTables> tables;
    std::exception_ptr error;
};

void readNames(LocationNames& names, const std::string& folder) {
    if (names.tables && names.folder == folder) {
        return;
    }
    names.folder = folder;
    names.tables = std::make_unique<LogTables>();
    names.error = nullptr;
    names.tables->dbTovan.setDataPath(folder);
    try {
        names.tables->copyEmployees();
    } catch (...) {
        names.error = std::current_exception();
    }
}

}  // namespace

ExportOutcome exportSessions(const std::vector<ExportSource>& sources, ExportTarget& target,
                             bool dryRun, std::ostream& out, std::ostream& progress) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::map<SessionKey, SessionFacts> stored = target.storedSessions();
    ExportOutcome outcome;
    LocationNames names;
    const auto skip = [&](const ExportSource& source, const std::string& message) {
        ++outcome.skipped;
        progress << "Skipped " << sessionName(source) << ": " << message << '\n';
    };
    for (const ExportSource& source : sources) {
        const SessionKey key{source.location, source.number};
        SessionFacts facts;
        try {
            facts = factsOf(source);
        } catch (const std::exception& error) {
            skip(source, oneLine(error.what()));
            continue;
        }
        const auto before = stored.find(key);
        if (before != stored.end() && before->second == facts) {
            ++outcome.unchanged;
            continue;
        }
        if (dryRun) {
            out << "Would export " << sessionName(source) << ": "
                << (before == stored.end() ? "new" : "changed") << ", " << facts.records
                << " records\n";
            ++outcome.exported;
            outcome.rows += facts.records;
            continue;
        }
        readNames(names, source.folder);
        if (names.error) {
            skip(source, messageOf(names.error));
            continue;
        }
        SessionLogRead read = readSessionLog(source.folder, source.fileName, names.tables->vtblEMP,
                                             names.tables->vtblPOSType);
        if (read.error) {
            skip(source, messageOf(read.error));
            continue;
        }
        const std::unique_ptr<WorkingTable> table = std::move(read.table);
        const PressRows rows(*table);
        facts.records = rows.size();
        const Column& dates = table->column(table->fieldIndex("BTN_DATE"));
        const std::optional<Date> tradingDate =
            rows.size() > 0 && !dates.isNull(0) ? std::optional(dates.date(0)) : std::nullopt;
        target.writeSession({key, source.fileName, tradingDate, facts}, rows);
        stored[key] = facts;
        ++outcome.exported;
        outcome.rows += rows.size();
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
