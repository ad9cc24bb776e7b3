// Opens arbitrary bytes as each of the viewer's tables and as a file for the support tool,
// through the same code the viewer uses: any failure must be a clean error.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DbfCommands.h"
#include "LogTables.h"

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto path = base / ("clavix-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
    const auto& folder = workFolder();
    for (const char* name : {"BTN00001.DBF", "EMPLOYEE.DBF", "ESTBCNFG.DBF"}) {
        writeFile(folder / name, data, size);
    }

    clavix::LogTables tables;
    tables.dbTovan.setDataPath(folder.string() + "/");
    tolerateErrors([&] {
        const clavix::ClosesOnExit closer(tables.tblESTBCNFG);
        tables.tblESTBCNFG.Open();
        tables.vtblESTBCNFG.Open();
        tables.vtblESTBCNFG.Assign(tables.tblESTBCNFG);
    });
    tolerateErrors([&] { tables.copyEmployees(); });
    tolerateErrors([&] { tables.copySession("BTN00001.DBF"); });

    std::ostringstream sink;
    const std::string file = (folder / "BTN00001.DBF").string();
    tolerateErrors([&] { clavix::printInfo(file, sink); });
    tolerateErrors([&] { clavix::printDump(file, sink); });
    return 0;
}
