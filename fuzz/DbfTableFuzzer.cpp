// Opens arbitrary bytes as each of the viewer's tables and as files for the support tool,
// through the same code the viewer uses, and lists a folder of arbitrary names: any failure
// must be a clean error.
//
// Input: three parts, each a 4-byte little-endian length and that many bytes (cut to what is
// left): the session log, the employee table and the location list. The rest is a list of
// names, one a line, each made a link to the session log beside it, so that the listing, the
// session numbering and the load of the last listed name all run on them. Last, the session
// log is followed as the viewer follows a file the POS writes: its first part loaded, its
// last record there blank as a POS that counts a record before it fills it leaves it, then
// the whole appended; a listener reads the rows each change brings, as the grid does, and the
// rows are copied into the print table, as the print command does.
//
// One folder serves the whole run: the tables are written over in place, which keeps the
// links to the session log pointing at it, and only the names that differ from the last
// input's are unlinked or linked. Making a folder and its links per input cost most of an
// execution.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DbfCommands.h"
#include "LogTables.h"

namespace {

constexpr std::string_view kFolderPrefix = "clavix-fuzz-";
constexpr std::size_t kMaxNames = 64;
constexpr std::size_t kMaxCursorRecords = 1000;

constexpr std::string_view kSessionName = "BTN00001.DBF";
constexpr std::string_view kEmployeesName = "EMPLOYEE.DBF";
constexpr std::string_view kEmployeesInAnotherCase = "Employee.dbf";

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool usableName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name != kSessionName && name != kEmployeesInAnotherCase && name != kEmployeesName &&
           name != "ESTBCNFG.DBF";
}

// The usable names of the list, each once, at most kMaxNames of them.
std::vector<std::string> namesIn(std::string_view names) {
    std::vector<std::string> usable;
    while (!names.empty() && usable.size() < kMaxNames) {
        const std::size_t end = names.find('\n');
        const std::string name(names.substr(0, end));
        names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
        if (usableName(name) && std::find(usable.begin(), usable.end(), name) == usable.end()) {
            usable.push_back(name);
        }
    }
    return usable;
}

bool processIsGone(std::string_view pidText) {
    try {
        const int pid = std::stoi(std::string(pidText));
        return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    } catch (const std::exception&) {
        return false;
    }
}

// One folder per process, in shared memory where there is some; removed at exit, and left
// behind only by a run that crashed, which the next run clears.
class WorkFolder {
public:
    WorkFolder() {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(kFolderPrefix) &&
                processIsGone(std::string_view(name).substr(kFolderPrefix.size()))) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
        path_ = base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        linked_.reserve(kMaxNames * 256);
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder holding the tables of one input and links to its session log by the names
    // given; the names of the input before that are gone, the others kept.
    const std::filesystem::path& prepare(std::string_view session, std::string_view employees,
                                         std::string_view locations, std::string_view names) {
        writeFile(path_ / kSessionName, session);
        // The employee table in another letter case, as files copied from a Windows share
        // arrive; the last input's, renamed to its own name, goes.
        std::error_code ignored;
        std::filesystem::remove(path_ / kEmployeesName, ignored);
        writeFile(path_ / kEmployeesInAnotherCase, employees);
        writeFile(path_ / "ESTBCNFG.DBF", locations);
        const std::vector<std::string> wanted = namesIn(names);
        const auto isWanted = [&wanted](std::string_view name) {
            return std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        };
        std::string kept;
        for (std::string_view rest = linked_; !rest.empty();) {
            const std::string_view name = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(name.size() + 1);
            if (isWanted(name)) {
                kept.append(name).push_back('\n');
            } else {
                std::filesystem::remove(path_ / name, ignored);
            }
        }
        for (const std::string& name : wanted) {
            if (kept.find(name + '\n') == 0 || kept.find('\n' + name + '\n') != std::string::npos) {
                continue;
            }
            std::error_code taken;
            std::filesystem::create_hard_link(path_ / kSessionName, path_ / name, taken);
            if (!taken) {
                kept.append(name).push_back('\n');
            }
        }
        // Within the capacity reserved: an allocation that outlives the input would look like
        // a leak to the fuzzer, which then runs the input again to check.
        linked_.assign(kept);
        return path_;
    }

private:
    std::filesystem::path path_;
    // The links the last input made, each name followed by a line feed; none is a table's name.
    std::string linked_;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::string_view part() {
        if (rest_.size() < 4) {
            return take(rest_.size());
        }
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i) {
            length = (length << 8) | static_cast<unsigned char>(rest_[static_cast<std::size_t>(i)]);
        }
        rest_.remove_prefix(4);
        return take(length);
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view take(std::size_t length) {
        const std::string_view part = rest_.substr(0, length);
        rest_.remove_prefix(part.size());
        return part;
    }
    std::string_view rest_;
};

// The first three quarters of a table's bytes, their last whole record (by the header's
// lengths, when they fit) made blank.
std::string startOfTable(std::string_view table) {
    std::string start(table.substr(0, table.size() * 3 / 4));
    if (start.size() < 12) {
        return start;
    }
    const auto byte = [&start](std::size_t at) { return static_cast<unsigned char>(start[at]); };
    const std::size_t headerLength = byte(8) | (byte(9) << 8);
    const std::size_t recordLength = byte(10) | (byte(11) << 8);
    if (recordLength > 0 && start.size() >= headerLength + recordLength) {
        const std::size_t records = (start.size() - headerLength) / recordLength;
        start.replace(headerLength + (records - 1) * recordLength, recordLength, recordLength, ' ');
    }
    return start;
}

template <typename Step>
void tolerateErrors(Step step) {
    try {
        step();
    } catch (const std::exception&) {
        // A damaged table fails with a message; that is the expected outcome.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static WorkFolder work;
    Input input(data, size);
    const std::string_view sessionBytes = input.part();
    const std::string_view employeeBytes = input.part();
    const std::string_view locationBytes = input.part();
    const std::filesystem::path& folder =
        work.prepare(sessionBytes, employeeBytes, locationBytes, input.rest());
    const std::string folderText = folder.string() + "/";

    std::ostringstream sink;
    clavix::LogTables tables;
    tables.dbTovan.setDataPath(folderText);
    // Sessions of a few records copy in blocks of two on two threads, as a large one copies.
    tables.tblBTN.setCopyThreading({2, 2});
    // As the viewer reads its location list: through the working copy's cursor.
    tolerateErrors([&] {
        const clavix::ClosesOnExit closer(tables.tblESTBCNFG);
        tables.tblESTBCNFG.Open();
        if (!tables.tblESTBCNFG.IsEmpty()) {
            clavix::WorkingTable& locations = tables.vtblESTBCNFG;
            locations.Open();
            locations.Assign(tables.tblESTBCNFG);
            for (locations.First(); !locations.Eof(); locations.Next()) {
                sink << locations.Fields(0).AsString() << locations.Fields(1).AsString();
            }
        }
    });
    tolerateErrors([&] { tables.copyEmployees(); });
    // Found once in another letter case; the loads after this one find it by its own name,
    // which spares each of them a listing of the folder.
    std::error_code ignored;
    std::filesystem::rename(folder / kEmployeesInAnotherCase, folder / kEmployeesName, ignored);
    tolerateErrors([&] { tables.copySession(std::string(kSessionName)); });
    // The disk table's own cursor, which evaluates the lookups record by record.
    tolerateErrors([&] {
        const clavix::ClosesOnExit closer(tables.tblBTN);
        tables.tblBTN.Open();
        for (std::size_t record = 0; record < kMaxCursorRecords && !tables.tblBTN.Eof(); ++record) {
            for (int field = 0; field < 12; ++field) {
                sink << tables.tblBTN.Fields(field).AsString();
            }
            tables.tblBTN.Next();
        }
    });

    // Each load lists the folder's sessions as the viewer does.
    tolerateErrors([&] { clavix::printLoad(folderText, std::nullopt, false, sink, sink); });
    tolerateErrors(
        [&] { clavix::printLoad(folderText, std::string(kSessionName), true, sink, sink); });
    const std::string session = (folder / kSessionName).string();
    tolerateErrors([&] { clavix::printInfo(session, sink); });
    tolerateErrors([&] { clavix::printDump(session, sink); });

    // Followed as the viewer follows the newest session: the grid hears of each change and
    // reads the rows it brings; then the print command copies the rows.
    const clavix::Subscription grid = tables.vtblBTN.subscribe([&] {
        const clavix::WorkingTable& rows = tables.vtblBTN;
        const std::size_t end = std::min<std::size_t>(
            rows.RecordCount(), rows.rowsKeptByLastChange() + kMaxCursorRecords);
        for (std::size_t row = rows.rowsKeptByLastChange(); row < end; ++row) {
            for (int field = 0; field < rows.fieldCount(); ++field) {
                sink << rows.column(field).value(row).AsString();
            }
        }
    });
    tolerateErrors([&] {
        tables.copyEmployees();
        writeFile(folder / kSessionName, startOfTable(sessionBytes));
        tables.copySession(std::string(kSessionName));
        writeFile(folder / kSessionName, sessionBytes);
        (void)tables.appendNewSessionRecords(std::string(kSessionName));
        sink << tables.vtblBTN.RecordCount();
    });
    tolerateErrors([&] {
        clavix::WorkingTable& print = tables.vtblPrint;
        print.Clear();
        print.Open();
        std::vector<int> sources;
        for (int field = 0; field < print.fieldCount(); ++field) {
            sources.push_back(tables.vtblBTN.fieldIndex(print.column(field).name()));
        }
        const std::size_t rows =
            std::min<std::size_t>(tables.vtblBTN.RecordCount(), kMaxCursorRecords);
        std::vector<clavix::Value> record(sources.size());
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t field = 0; field < sources.size(); ++field) {
                record[field] = sources[field] < 0
                                    ? clavix::Value()
                                    : tables.vtblBTN.column(sources[field]).value(row);
            }
            print.AppendRecord(record);
        }
        sink << print.memoryUsage() << tables.vtblBTN.memoryUsage();
    });
    return 0;
}
