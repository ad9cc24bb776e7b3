#include "BenchData.h"

#include <map>
#include <memory>

#include "SessionGenerator.h"

namespace clavix::bench {

std::filesystem::path sessionFolder(std::size_t rows) {
    const auto folder =
        std::filesystem::temp_directory_path() / "clavix-bench" / std::to_string(rows);
    const auto session = folder / "BTN00001.DBF";
    if (!std::filesystem::exists(session)) {
        std::filesystem::create_directories(folder);
        tools::makeEmployees(40).writeTo(folder / "EMPLOYEE.DBF");
        const auto partial = folder / "BTN00001.TMP";
        tools::writeSession(partial, tools::SessionPlan{rows});
        std::filesystem::rename(partial, session);
    }
    return folder;
}

LogTables& loadedSession(std::size_t rows) {
    static std::map<std::size_t, std::unique_ptr<LogTables>> loaded;
    auto& tables = loaded[rows];
    if (!tables) {
        tables = std::make_unique<LogTables>();
        tables->dbTovan.setDataPath(sessionFolder(rows).string() + "/");
        tables->copyEmployees();
        tables->copySession("BTN00001.DBF");
    }
    return *tables;
}

}  // namespace clavix::bench
