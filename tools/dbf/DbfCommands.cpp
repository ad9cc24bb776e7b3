/*
 * Implements the support tool's DBF and session commands on top of the data layer. Every file or
 * folder argument passes through fullCommandPath first, so the data layer and the messages see the
 * same full name. info and dump open one DBF file through openFile and write tab-separated lines
 * with the dump format helpers; dump reads records in blocks and converts each field with
 * fileValue. The load commands go through a SessionSelection: a store folder through storeFolder
 * and listedSessionFile, a set through RequestedSet. RequestedSet may switch the working directory
 * to a head office folder, and restores it on failure or destruction.
 */
#include "DbfCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "CommandPath.h"
#include "DbError.h"
#include "DbfFile.h"
#include "DiskTable.h"
#include "DumpFormat.h"
#include "FieldReader.h"
#include "FileAccess.h"
#include "HostPath.h"
#include "SessionFiles.h"
#include "SessionSelection.h"
#include "TextRules.h"

namespace clavix {

namespace {

// MustRead opens with DbfFile::open, as a load would. MayDisagree uses DbfFile::inspect, so info
// can still describe a table that has a record length problem and print that problem as a warning.
enum class Layout { MustRead, MayDisagree };

// The table file must exist before the open is tried. A file that will not open, and a
// DbfFormatError, both become a DbError that names the full command path rather than the host
// path.
DbfFile openFile(const std::string& fileName, Layout layout) {
    const std::string name = fullCommandPath(fileName);
    const std::filesystem::path path = existingTableFile(name);
    try {
        std::optional<DbfFile> file =
            layout == Layout::MustRead ? DbfFile::open(path) : DbfFile::inspect(path);
        if (!file) {
            throw unableToOpenTable(name, path);
        }
        return std::move(*file);
    } catch (const DbfFormatError& error) {
        throw DbError(std::string(error.what()) + "\nUnable to open table: " + name);
    }
}

// Zero-pads to at least two digits: 3 gives "03" and 12 gives "12".
std::string twoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// Converts one stored field to a Value as the dump shows it. A field of no known kind, or of a
// kind not listed here, reads as text. A small integer or float that does not read is null. An
// invalid date goes to failInvalidDate with its file, record and field. Any other non-valid date
// state is null.
Value fileValue(const DbfFieldDescriptor& field, std::string_view stored, const DatePlace& place) {
    if (!field.kind) {
        return Value::text(readText(stored));
    }
    switch (*field.kind) {
        case FieldKind::SmallInt:
            if (const auto number = readSmallInt(stored)) {
                return Value::smallInt(*number);
            }
            return {};
        case FieldKind::Float:
            if (const auto number = readFloat(stored)) {
                return Value::number(*number);
            }
            return {};
        case FieldKind::Date: {
            const StoredDate date = readDate(stored);
            if (date.state == DateState::Invalid) {
                failInvalidDate(place, stored);
            }
            return date.state == DateState::Valid ? Value::date(date.date) : Value();
        }
        case FieldKind::Integer: {
            // The whole 32-bit value: the tool shows what the file holds.
            if (stored.size() < 4) {
                // Fewer than four stored bytes cannot hold the value, so it is null.
                return {};
            }
            // Little-endian: the loop shifts in byte 3 first and byte 0 last. Bytes 01 00 00 00
            // give 1, and FF FF FF FF give -1 after the signed cast.
            std::uint32_t raw = 0;
            for (int i = 3; i >= 0; --i) {
                raw = (raw << 8) | static_cast<unsigned char>(stored[static_cast<std::size_t>(i)]);
            }
            return Value::number(static_cast<double>(static_cast<std::int32_t>(raw)));
        }
        default:
            return Value::text(readText(stored));
    }
}

// The folder as the data layer opens it. One that is not there or is no folder fails as the
// viewer's start does; one that is there but cannot be read fails in the listing, which says
// why.
std::string storeFolder(const std::string& given) {
    std::string full = fullCommandPath(given);
    const std::filesystem::path host = toHostPath(full);
    std::error_code error;
    // Letter case is resolved first, so a folder spelled in another case is found. On any error
    // other than absence, status reports file_type::none.
    const auto status = std::filesystem::status(resolveIgnoringCase(host).value_or(host), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw DbError("Cannot open the folder \"" + escapedControls(full) +
                      "\": it does not exist.");
    }
    // none passes both checks on purpose, so that the listing reports the real reason.
    if (status.type() != std::filesystem::file_type::directory &&
        status.type() != std::filesystem::file_type::none) {
        throw DbError("Cannot open the folder \"" + escapedControls(full) +
                      "\": it is not a folder.");
    }
    return full;
}

// The system decides where it can; where it cannot tell (Wine answers no for folders), the
// folders' spelled absolute paths do, whichever separators they were given with.
bool isSameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto spelled = [](const std::filesystem::path& folder) {
        std::error_code absoluteError;
        const std::filesystem::path normal =
            std::filesystem::absolute(folder, absoluteError).lexically_normal();
        // A path ending in a separator normalises to an empty file name, so its parent is taken:
        // "C:/data/" and "C:/data" compare equal.
        return normal.has_filename() ? normal : normal.parent_path();
    };
    return spelled(a) == spelled(b);
}

// At most nine digits, so the std::stoi in listedSessionFile cannot overflow an int: 999999999 is
// below 2^31.
bool isNumber(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --session names a listed session by its number ("12"), its file name in any letter case
// ("btn00012.dbf") or a path to it within the folder; the result is the listed file name.
std::string listedSessionFile(const std::string& folder, const std::string& given) {
    std::string_view name = given;
    // A separator makes the text a path. The part up to and including the last separator must name
    // the store folder itself, and only the part after it is matched.
    if (const auto split = given.find_last_of("\\/"); split != std::string::npos) {
        const std::filesystem::path givenFolder =
            toHostPath(fullCommandPath(given.substr(0, split + 1)));
        if (!isSameFolder(givenFolder, toHostPath(folder))) {
            throw DbError("The session \"" + escapedControls(given) + "\" is not in the folder \"" +
                          escapedControls(folder) + "\".");
        }
        name = name.substr(split + 1);
    }
    std::optional<std::string> found;
    const bool separated = !folder.empty() && isPathSeparator(folder.back());
    listSessions(separated ? folder : folder + "/", [&](const SessionEntry& entry) {
        // A number compares by value against the entry's shown text, so leading zeros do not
        // matter. Any other text compares with the file name, ignoring ASCII case. Only the first
        // match is kept.
        const bool matches = isNumber(name)
                                 ? std::stoi(std::string(name)) == std::stoi(entry.shownText)
                                 : equalsIgnoringAsciiCase(entry.fileName, name);
        if (matches && !found) {
            found = entry.fileName;
        }
    });
    if (!found) {
        throw DbError("There is no session \"" + escapedControls(given) + "\" in the folder \"" +
                      escapedControls(folder) + "\".");
    }
    return *found;
}

// Writes a header line of column names, then one line of dump cells per row. An inactive table
// writes nothing, not even the header.
void printWorkingTable(const WorkingTable& table, std::ostream& out) {
    if (!table.isActive()) {
        return;
    }
    std::vector<std::string> cells(static_cast<std::size_t>(table.fieldCount()));
    for (int field = 0; field < table.fieldCount(); ++field) {
        cells[field] = table.column(field).name();
    }
    out << dumpLine(cells);
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        for (int field = 0; field < table.fieldCount(); ++field) {
            cells[field] = dumpCell(table.column(field).value(row));
        }
        out << dumpLine(cells);
    }
}

}  // namespace

void printInfo(const std::string& fileName, std::ostream& out) {
    // MayDisagree lets info describe a file that a load would refuse. The record count from the
    // header and the count from the file are printed separately.
    const DbfFile file = openFile(fileName, Layout::MayDisagree);
    char version[8];
    // The version byte as 0x and two uppercase hex digits: 3 prints 0x03 and 131 prints 0x83.
    std::snprintf(version, sizeof version, "0x%02X", file.version());
    out << "File: " << fileName << '\n'
        << "Version: " << version << '\n'
        << "Last update: " << file.lastUpdateYear() << '-' << twoDigits(file.lastUpdateMonth())
        << '-' << twoDigits(file.lastUpdateDay()) << '\n'
        << "Records in header: " << file.headerRecordCount() << '\n'
        << "Records in file: " << file.recordCount() << '\n'
        << "Header length: " << file.headerLength() << '\n'
        << "Record length: " << file.recordLength() << '\n'
        << "Fields: " << file.fields().size() << '\n';
    if (!file.recordLengthProblem().empty()) {
        out << "Warning: " << file.recordLengthProblem()
            << "; no record is read and the viewer refuses the table\n";
    }
    if (file.endsAtReservedSpace()) {
        // recordCount() + 1 is the 1-based number of the first record that holds only NUL bytes.
        out << "Warning: the records end at record " << file.recordCount() + 1
            << ", the first made of NUL bytes only (space the writer reserved)\n";
    }
    out << dumpLine({"#", "Name", "Type", "Width", "Decimals", "Offset", "Reads as"});
    int number = 1;
    for (const DbfFieldDescriptor& field : file.fields()) {
        // Fields are numbered from 1. A type letter the tool does not recognise shows "(unknown)"
        // in the last column.
        out << dumpLine({std::to_string(number++), dumpText(field.name),
                         dumpText(std::string_view(&field.type, 1)), std::to_string(field.width),
                         std::to_string(field.decimals), std::to_string(field.offset),
                         field.kind ? std::string(kindName(*field.kind)) : "(unknown)"});
    }
}

void printDump(const std::string& fileName, std::ostream& out) {
    const DbfFile file = openFile(fileName, Layout::MustRead);
    const std::string name = fullCommandPath(fileName);
    const auto& fields = file.fields();
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const DbfFieldDescriptor& field : fields) {
        cells.push_back(dumpText(field.name));
    }
    out << dumpLine(cells);

    // Records are read 4096 at a time into one reused buffer, and each record is sliced by the
    // field's offset and width.
    constexpr std::uint32_t kBlockRecords = 4096;
    std::vector<char> buffer;
    for (std::uint32_t first = 0; first < file.recordCount(); first += kBlockRecords) {
        const std::uint32_t read = file.readRecords(first, kBlockRecords, buffer);
        for (std::uint32_t i = 0; i < read; ++i) {
            const std::string_view record(buffer.data() + std::size_t{i} * file.recordLength(),
                                          file.recordLength());
            for (std::size_t f = 0; f < fields.size(); ++f) {
                cells[f] =
                    dumpCell(fileValue(fields[f], record.substr(fields[f].offset, fields[f].width),
                                       {name, std::uint64_t{first} + i + 1, fields[f].name}));
            }
            out << dumpLine(cells);
        }
        // A short block means the file ended, so the loop stops there even if recordCount promised
        // more.
        if (read < kBlockRecords) {
            break;
        }
    }
}

void openStoreFolder(SessionSelection& selection, const std::string& folder,
                     const std::optional<std::string>& sessionFile, std::ostream& notes) {
    const std::string full = storeFolder(folder);
    // The session argument is turned into a listed file name before openFolder runs, so an unknown
    // session fails before anything is loaded.
    selection.openFolder(
        full, sessionFile ? std::optional(listedSessionFile(full, *sessionFile)) : std::nullopt);
    if (selection.sessions().empty()) {
        // The note shows the folder as it was given, not its completed path.
        notes << "No session files in " << escapedControls(folder) << '\n';
    }
}

void printLoad(const std::string& folder, const std::optional<std::string>& sessionFile,
               bool summary, std::ostream& out, std::ostream& notes) {
    // Counts the loads that ran to their end, as the viewer's status bar shows them.
    class LoadsSeen : public SessionSelection::Observer {
    public:
        void loaded() override { ran = true; }
        bool ran = false;
    };
    LoadsSeen loads;
    SessionSelection selection(&loads);
    try {
        openStoreFolder(selection, folder, sessionFile, notes);
    } catch (const std::exception&) {
        // On failure the rows loaded so far are still printed, and then the error is rethrown, so
        // the output ends just before the message.
        if (!summary) {
            printWorkingTable(selection.tables().vtblBTN, out);
        }
        throw;
    }
    if (!summary) {
        printWorkingTable(selection.tables().vtblBTN, out);
    } else if (loads.ran) {
        out << "Session No. " << selection.chosenSessionNumber() << '\n'
            << selection.recordCount() << " records\n";
    } else {
        out << "\n\n";
    }
}

void printLoad(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    // With no set option this is the single-session load. Otherwise a RequestedSet chooses the
    // set, loads it and writes its notes.
    if (!request.asksForSet()) {
        printLoad(request.folder, request.sessionFile, request.summary, out, notes);
        return;
    }
    SessionSelection selection;
    RequestedSet requested(selection, request, notes);
    requested.load(notes);
    if (request.summary) {
        out << describeSessionSet(requested.set()) << '\n'
            << selection.recordCount() << " records\n";
    } else {
        printWorkingTable(selection.tables().vtblBTN, out);
    }
}

// Same split as printLoad, without printing. The RequestedSet ends on return, which restores any
// working directory it changed.
void openRequest(SessionSelection& selection, const DbfRequest& request, std::ostream& notes) {
    if (!request.asksForSet()) {
        openStoreFolder(selection, request.folder, request.sessionFile, notes);
        return;
    }
    RequestedSet requested(selection, request, notes);
    requested.load(notes);
}

RequestedSet::RequestedSet(SessionSelection& selection, const DbfRequest& request,
                           std::ostream& notes)
    : selection_(selection) {
    choice_.locations = request.locations.value_or(LocationChoice{});
    // With --since or --until but no --sessions, every session is a candidate; otherwise it is
    // SessionChoice::chosen(). The dates are applied afterwards in either case.
    choice_.sessions = request.sessions.value_or(
        request.since || request.until ? SessionChoice::all() : SessionChoice::chosen());
    choice_.sessions.since = request.since;
    choice_.sessions.until = request.until;
    const std::string folder = storeFolder(request.folder);
    if (request.locations) {
        // The location list's folder texts are relative to the head office's folder.
        previousDirectory_ = std::filesystem::current_path();
        const std::filesystem::path host = toHostPath(folder);
        // The folder's letter case is resolved before the working directory is changed to it.
        std::filesystem::current_path(resolveIgnoringCase(host).value_or(host));
        try {
            selection_.openHeadOffice();
            set_ = selection_.chooseSet(choice_);
        } catch (...) {
            std::error_code ignored;
            std::filesystem::current_path(*previousDirectory_, ignored);
            throw;
        }
    } else {
        const bool separated = !folder.empty() && isPathSeparator(folder.back());
        // A store folder gives a source with no location list, with the folder always ending in a
        // separator.
        set_ = chooseSessionSet({{}, separated ? folder : folder + "/", ""}, choice_);
    }
    for (const std::string& note : set_.notes) {
        notes << escapedControls(note) << '\n';
    }
    if (set_.members.empty()) {
        notes << "No session of " << escapedControls(request.folder) << " is in the set\n";
    }
}

RequestedSet::~RequestedSet() {
    if (previousDirectory_) {
        std::error_code ignored;
        // Restore errors are ignored, so the destructor itself never throws.
        std::filesystem::current_path(*previousDirectory_, ignored);
    }
}

void RequestedSet::load(std::ostream& notes) {
    noteSkipped(selection_.loadSet(choice_, set_), notes);
}

// A one-member set that keeps the flag saying whether it came from a location list. at() throws
// std::out_of_range for an index past the members.
SessionSet RequestedSet::memberSet(std::size_t index) const {
    SessionSet one;
    one.fromLocationList = set_.fromLocationList;
    one.members.push_back(set_.members.at(index));
    return one;
}

SessionSetLoad RequestedSet::readMember(std::size_t index) const {
    return loadSessionSet(memberSet(index), {{}, nullptr, 1});
}

void RequestedSet::showMember(std::size_t index, SessionSetLoad read, std::ostream& notes) {
    noteSkipped(selection_.showSet(choice_, memberSet(index), std::move(read)), notes);
}

void RequestedSet::noteSkipped(const SessionSelection::SetLoadResult& result,
                               std::ostream& notes) const {
    // One line per skipped file: its name and its message, with control characters escaped.
    for (const SkippedFile& skipped : result.skipped) {
        notes << "Skipped " << escapedControls(skipped.file) << ": "
              << escapedControls(skipped.message) << '\n';
    }
}

}  // namespace clavix
