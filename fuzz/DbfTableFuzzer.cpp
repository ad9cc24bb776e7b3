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
// the whole appended.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "DbfCommands.h"
#include "LogTables.h"
#include "SessionFiles.h"

namespace {

constexpr std::string_view kFolderPrefix = "clavix-fuzz-";
constexpr int kMaxNames = 64;
constexpr int kMaxCursorRecords = 1000;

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
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // An empty folder for one input.
    std::filesystem::path fresh() const {
        const auto run = path_ / "run";
        std::filesystem::remove_all(run);
        std::filesystem::create_directory(run);
        return run;
    }

private:
    std::filesystem::path path_;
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

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool usableName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

void linkNames(const std::filesystem::path& folder, std::string_view names) {
    int made = 0;
    while (!names.empty() && made < kMaxNames) {
        const std::size_t end = names.find('\n');
        const std::string_view name = names.substr(0, end);
        names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
        if (usableName(name)) {
            std::error_code taken;
            std::filesystem::create_hard_link(folder / "BTN00001.DBF", folder / name, taken);
            ++made;
        }
    }
}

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
    static const WorkFolder work;
    const std::filesystem::path folder = work.fresh();
    Input input(data, size);
    const std::string_view sessionBytes = input.part();
    writeFile(folder / "BTN00001.DBF", sessionBytes);
    // The employee table in another letter case, as files copied from a Windows share arrive.
    for (const char* name : {"Employee.dbf", "ESTBCNFG.DBF"}) {
        writeFile(folder / name, input.part());
    }
    linkNames(folder, input.rest());
    const std::string folderText = folder.string() + "/";

    std::ostringstream sink;
    clavix::LogTables tables;
    tables.dbTovan.setDataPath(folderText);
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
    tolerateErrors([&] { tables.copySession("BTN00001.DBF"); });
    // The disk table's own cursor, which evaluates the lookups record by record.
    tolerateErrors([&] {
        const clavix::ClosesOnExit closer(tables.tblBTN);
        tables.tblBTN.Open();
        for (int record = 0; record < kMaxCursorRecords && !tables.tblBTN.Eof(); ++record) {
            for (int field = 0; field < 12; ++field) {
                sink << tables.tblBTN.Fields(field).AsString();
            }
            tables.tblBTN.Next();
        }
    });

    tolerateErrors([&] {
        clavix::listSessions(folderText, [&](const clavix::SessionEntry& entry) {
            sink << entry.shownText << entry.fileName;
        });
    });
    tolerateErrors([&] { clavix::printLoad(folderText, std::nullopt, false, sink, sink); });
    tolerateErrors(
        [&] { clavix::printLoad(folderText, std::string("BTN00001.DBF"), true, sink, sink); });
    const std::string session = (folder / "BTN00001.DBF").string();
    tolerateErrors([&] { clavix::printInfo(session, sink); });
    tolerateErrors([&] { clavix::printDump(session, sink); });

    tolerateErrors([&] {
        clavix::LogTables following;
        following.dbTovan.setDataPath(folderText);
        following.copyEmployees();
        writeFile(folder / "BTN00001.DBF", startOfTable(sessionBytes));
        following.copySession("BTN00001.DBF");
        writeFile(folder / "BTN00001.DBF", sessionBytes);
        (void)following.appendNewSessionRecords("BTN00001.DBF");
        sink << following.vtblBTN.RecordCount();
    });
    return 0;
}
