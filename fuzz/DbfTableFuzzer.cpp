// Opens arbitrary bytes as each of the viewer's tables and as files for the support tool,
// through the same code the viewer uses, and lists a folder of arbitrary names: any failure
// must be a clean error.
//
// Input: one byte that chooses a use (below, by its value modulo 6); then three parts, each a
// 4-byte little-endian length and that many bytes (cut to what is left): the session log, the
// employee table and the location list; the rest is a list of names, one a line, each made a
// link to the session log beside it. The uses, each as the viewer or clavix-dbf goes:
//   0. The location list read through its working copy's cursor, and the employee table found
//      in another letter case, as files copied from a Windows share arrive, and copied.
//   1. The session log copied with its lookups resolved, then walked with the disk table's own
//      cursor, which evaluates them record by record.
//   2. Follow mode: the session log's first part loaded, its last record there blank as a POS
//      that counts a record before it fills it leaves it, then the whole appended; a listener
//      reads the rows each change brings, as the grid does, and the rows are copied into the
//      print table, as the print command does.
//   3. clavix-dbf info and dump on the session log.
//   4. clavix-dbf load on the folder as listed: the listing, the session numbering and the
//      load of the last listed name run on the names.
//   5. clavix-dbf load --summary on the folder with the session log named.
// One use an execution keeps an execution cheap, each table read once or twice rather than
// eight times, and the run still reaches all six. A mutation seldom changes the first byte, so
// the mutants of an input that found something new go on the same way.
//
// One folder serves the whole run: the tables are written over in place, which keeps the
// links to the session log pointing at it, and only the names that differ from the last
// input's are unlinked or linked. Making a folder and its links per input cost most of an
// execution.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "DbfCommands.h"
#include "LogTables.h"
#include "TextRules.h"

namespace {

constexpr std::string_view kFolderPrefix = "clavix-fuzz-";
constexpr std::size_t kMaxNames = 64;
constexpr std::size_t kMaxCursorRecords = 1000;

constexpr std::string_view kSessionName = "BTN00001.DBF";
constexpr std::string_view kEmployeesName = "EMPLOYEE.DBF";
constexpr std::string_view kEmployeesInAnotherCase = "Employee.dbf";
constexpr std::string_view kLocationsName = "ESTBCNFG.DBF";

enum class Use { Locations, Session, Follow, FileCommands, ListedLoad, NamedLoad };
constexpr unsigned kUseCount = 6;

[[noreturn]] void failToPrepare(const std::filesystem::path& path) {
    std::fprintf(stderr, "Cannot write %s: the fuzz target has no folder to work in\n",
                 path.c_str());
    std::abort();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failToPrepare(path);
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ::close(fd);
            failToPrepare(path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

bool usableName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name != kSessionName && name != kLocationsName &&
           // Another name for the employee table would be found or not by the order of the
           // folder's entries, which the inputs before this one left.
           !clavix::equalsIgnoringAsciiCase(name, kEmployeesName);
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

// A table in the work folder and the bytes it holds, so that an input that leaves a table as
// the last one left it costs no write.
class TableFile {
public:
    explicit TableFile(std::filesystem::path path) : path_(std::move(path)) {
        // Reserved ahead: an allocation that outlives the input would look like a leak to the
        // fuzzer, which then runs the input again to check.
        bytes_.reserve(std::size_t{1} << 16);
    }

    const std::filesystem::path& path() const { return path_; }
    void hold(std::string_view bytes) {
        if (present_ && bytes == bytes_) {
            return;
        }
        writeFile(path_, bytes);
        bytes_.assign(bytes);
        present_ = true;
    }
    void remove() {
        if (present_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
            present_ = false;
        }
    }

private:
    std::filesystem::path path_;
    std::string bytes_;
    bool present_ = false;
};

// One folder per process, in shared memory where there is some; removed at exit, and left
// behind only by a run that crashed, which the next run clears.
class WorkFolder {
public:
    WorkFolder() : path_(madeFolder()), text_(path_.string() + "/") {
        linked_.reserve(kMaxNames * 256);
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder as a data path and as a command's argument, with its separator.
    const std::string& text() const { return text_; }
    // The session log's full name as a command takes it.
    const std::string& sessionText() const { return sessionText_; }
    // The session log as follow mode finds it, one state after another.
    void holdSession(std::string_view bytes) { session_.hold(bytes); }

    // Holds the tables of one input, the employee table by its name or in another letter
    // case, and links to its session log by the names given; the names of the input before
    // that are gone, the others kept.
    void prepare(std::string_view session, std::string_view employees, bool employeesInAnotherCase,
                 std::string_view locations, std::string_view names) {
        session_.hold(session);
        (employeesInAnotherCase ? employees_ : employeesInAnotherCase_).remove();
        (employeesInAnotherCase ? employeesInAnotherCase_ : employees_).hold(employees);
        locations_.hold(locations);
        const std::vector<std::string> wanted = namesIn(names);
        const auto isWanted = [&wanted](std::string_view name) {
            return std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        };
        std::error_code ignored;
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
            std::filesystem::create_hard_link(session_.path(), path_ / name, taken);
            if (!taken) {
                kept.append(name).push_back('\n');
            }
        }
        // Within the capacity reserved: an allocation that outlives the input would look like
        // a leak to the fuzzer, which then runs the input again to check.
        linked_.assign(kept);
    }

private:
    static std::filesystem::path madeFolder() {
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
        std::filesystem::path path =
            base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path path_;
    std::string text_;
    TableFile session_{path_ / kSessionName};
    TableFile employees_{path_ / kEmployeesName};
    TableFile employeesInAnotherCase_{path_ / kEmployeesInAnotherCase};
    TableFile locations_{path_ / kLocationsName};
    std::string sessionText_ = session_.path().string();
    // The links the last input made, each name followed by a line feed; none is a table's name.
    std::string linked_;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    Use use() {
        const std::string_view first = take(1);
        return first.empty() ? Use::Locations
                             : static_cast<Use>(static_cast<unsigned char>(first[0]) % kUseCount);
    }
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

// What the tables and commands print is not checked, only made: a sink that keeps nothing
// spares an allocation each time a kept text would grow.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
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

void readLocationsAndEmployees(const WorkFolder& work, std::ostream& sink) {
    clavix::LogTables tables;
    tables.dbTovan.setDataPath(work.text());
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
}

void readSession(const WorkFolder& work, std::ostream& sink) {
    clavix::LogTables tables;
    tables.dbTovan.setDataPath(work.text());
    // Sessions of a few records copy in blocks of two on two threads, as a large one copies.
    tables.tblBTN.setCopyThreading({2, 2});
    tolerateErrors([&] { tables.copyEmployees(); });
    tolerateErrors([&] { tables.copySession(std::string(kSessionName)); });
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
}

void copyIntoPrintTable(clavix::LogTables& tables, std::ostream& sink) {
    clavix::WorkingTable& print = tables.vtblPrint;
    print.Clear();
    print.Open();
    std::vector<int> sources;
    sources.reserve(static_cast<std::size_t>(print.fieldCount()));
    for (int field = 0; field < print.fieldCount(); ++field) {
        sources.push_back(tables.vtblBTN.fieldIndex(print.column(field).name()));
    }
    const std::size_t rows = std::min<std::size_t>(tables.vtblBTN.RecordCount(), kMaxCursorRecords);
    std::vector<clavix::Value> record(sources.size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t field = 0; field < sources.size(); ++field) {
            record[field] = sources[field] < 0 ? clavix::Value()
                                               : tables.vtblBTN.column(sources[field]).value(row);
        }
        print.AppendRecord(record);
    }
    sink << print.memoryUsage() << tables.vtblBTN.memoryUsage();
}

void followAsViewer(WorkFolder& work, std::string_view sessionBytes, std::ostream& sink) {
    clavix::LogTables tables;
    tables.dbTovan.setDataPath(work.text());
    tables.tblBTN.setCopyThreading({2, 2});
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
        work.holdSession(startOfTable(sessionBytes));
        tables.copySession(std::string(kSessionName));
        work.holdSession(sessionBytes);
        (void)tables.appendNewSessionRecords(std::string(kSessionName));
        sink << tables.vtblBTN.RecordCount();
    });
    tolerateErrors([&] { copyIntoPrintTable(tables, sink); });
}

void runFileCommands(const WorkFolder& work, std::ostream& sink) {
    tolerateErrors([&] { clavix::printInfo(work.sessionText(), sink); });
    tolerateErrors([&] { clavix::printDump(work.sessionText(), sink); });
}

// Each load lists the folder's sessions as the viewer does.
void loadListedSession(const WorkFolder& work, std::ostream& sink) {
    tolerateErrors([&] { clavix::printLoad(work.text(), std::nullopt, false, sink, sink); });
}

void loadNamedSession(const WorkFolder& work, std::ostream& sink) {
    tolerateErrors(
        [&] { clavix::printLoad(work.text(), std::string(kSessionName), true, sink, sink); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static WorkFolder work;
    Input input(data, size);
    const Use use = input.use();
    const std::string_view sessionBytes = input.part();
    const std::string_view employeeBytes = input.part();
    const std::string_view locationBytes = input.part();
    // A name in another letter case is found by listing the folder; the other uses spare
    // themselves that listing.
    work.prepare(sessionBytes, employeeBytes, use == Use::Locations, locationBytes, input.rest());

    DiscardingBuffer discarded;
    std::ostream sink(&discarded);
    switch (use) {
        case Use::Locations:
            readLocationsAndEmployees(work, sink);
            break;
        case Use::Session:
            readSession(work, sink);
            break;
        case Use::Follow:
            followAsViewer(work, sessionBytes, sink);
            break;
        case Use::FileCommands:
            runFileCommands(work, sink);
            break;
        case Use::ListedLoad:
            loadListedSession(work, sink);
            break;
        case Use::NamedLoad:
            loadNamedSession(work, sink);
            break;
    }
    return 0;
}
