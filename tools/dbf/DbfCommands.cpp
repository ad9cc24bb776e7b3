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
#include "HostPath.h"
#include "LogTables.h"
#include "SessionFiles.h"

namespace clavix {

namespace {

enum class Layout { MustRead, MayDisagree };

DbfFile openFile(const std::string& fileName, Layout layout) {
    const std::string name = fullCommandPath(fileName);
    const std::filesystem::path path = existingTableFile(name);
    try {
        std::optional<DbfFile> file =
            layout == Layout::MustRead ? DbfFile::open(path) : DbfFile::inspect(path);
        if (!file) {
            throw DbError("Unable to open table: " + name);
        }
        return std::move(*file);
    } catch (const DbfFormatError& error) {
        throw DbError(std::string(error.what()) + "\nUnable to open table: " + name);
    }
}

std::string twoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

Value fileValue(const DbfFieldDescriptor& field, std::string_view stored) {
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
                failInvalidDate();
            }
            return date.state == DateState::Valid ? Value::date(date.date) : Value();
        }
        case FieldKind::Integer: {
            // The whole 32-bit value: the tool shows what the file holds.
            if (stored.size() < 4) {
                return {};
            }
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

bool endsWithSeparator(std::string_view folder) {
    return !folder.empty() && isPathSeparator(folder.back());
}

}  // namespace

void printInfo(const std::string& fileName, std::ostream& out) {
    const DbfFile file = openFile(fileName, Layout::MayDisagree);
    char version[8];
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
        out << "Warning: the records end at record " << file.recordCount() + 1
            << ", the first made of NUL bytes only (space the writer reserved)\n";
    }
    out << dumpLine({"#", "Name", "Type", "Width", "Decimals", "Offset", "Reads as"});
    int number = 1;
    for (const DbfFieldDescriptor& field : file.fields()) {
        out << dumpLine({std::to_string(number++), dumpText(field.name),
                         dumpText(std::string_view(&field.type, 1)), std::to_string(field.width),
                         std::to_string(field.decimals), std::to_string(field.offset),
                         field.kind ? std::string(kindName(*field.kind)) : "(unknown)"});
    }
}

void printDump(const std::string& fileName, std::ostream& out) {
    const DbfFile file = openFile(fileName, Layout::MustRead);
    const auto& fields = file.fields();
    std::vector<std::string> cells;
    for (const DbfFieldDescriptor& field : fields) {
        cells.push_back(dumpText(field.name));
    }
    out << dumpLine(cells);

    constexpr std::uint32_t kBlockRecords = 4096;
    std::vector<char> buffer;
    for (std::uint32_t first = 0; first < file.recordCount(); first += kBlockRecords) {
        const std::uint32_t read = file.readRecords(first, kBlockRecords, buffer);
        for (std::uint32_t i = 0; i < read; ++i) {
            const std::string_view record(buffer.data() + std::size_t{i} * file.recordLength(),
                                          file.recordLength());
            for (std::size_t f = 0; f < fields.size(); ++f) {
                cells[f] = dumpCell(
                    fileValue(fields[f], record.substr(fields[f].offset, fields[f].width)));
            }
            out << dumpLine(cells);
        }
        if (read < kBlockRecords) {
            break;
        }
    }
}

void printLoad(const std::string& folder, const std::optional<std::string>& sessionFile,
               bool summary, std::ostream& out, std::ostream& notes) {
    // The viewer's location folders end in a separator; the search pattern follows directly.
    const std::string fullFolder = fullCommandPath(folder);
    const std::string locationFolder =
        endsWithSeparator(fullFolder) ? fullFolder : fullFolder + "/";

    LogTables tables;
    std::vector<SessionEntry> entries;
    const bool anyName = listSessions(
        locationFolder, [&entries](const SessionEntry& entry) { entries.push_back(entry); });
    if (!anyName) {
        notes << "No session files in " << folder << '\n';
        if (summary) {
            out << "\n\n";
        }
        return;
    }

    SessionEntry selected;
    if (sessionFile) {
        const auto chosen =
            std::find_if(entries.begin(), entries.end(),
                         [&](const SessionEntry& entry) { return entry.fileName == *sessionFile; });
        if (chosen == entries.end()) {
            throw DbError(*sessionFile + " is not a session file listed in " + folder);
        }
        selected = *chosen;
    } else if (!entries.empty()) {
        selected = entries.back();
    }

    tables.dbTovan.setDataPath(locationFolder);
    try {
        tables.copyEmployees();
        if (!entries.empty()) {
            tables.copySession(selected.fileName);
        }
    } catch (const std::exception&) {
        if (!summary) {
            printWorkingTable(tables.vtblBTN, out);
        }
        throw;
    }
    if (summary) {
        out << "Session No. " << selected.shownText << '\n'
            << tables.vtblBTN.RecordCount() << " records\n";
    } else {
        printWorkingTable(tables.vtblBTN, out);
    }
}

}  // namespace clavix
