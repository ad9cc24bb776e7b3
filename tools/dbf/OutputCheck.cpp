/*
 * Checks, before a command's long work, whether a file could be saved under the given name, and
 * throws FileAccessError in the save's wording when it could not.
 */
#include "OutputCheck.h"

#include <QFileInfo>
#include <filesystem>

#include "FileAccess.h"
#include "HostPath.h"

namespace clavix {

void checkOutputFile(const std::string& fileName) {
    const std::filesystem::path path = pathFromUtf8(fileName);
    const auto fail = [&](const std::string& why) {
        throw FileAccessError("Cannot save '" + pathForMessage(path) + "': " + why);
    };
    if (const auto refusal = refusalToReplace(path)) {
        fail("it is " + std::string(refusalText(*refusal)) + ", and only a file is ever replaced");
    }
    // A bare name such as "out.pdf" has no parent path, so its folder is taken as the working
    // folder ".".
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // A status of none means the lookup itself failed, and error holds why; not_found means
    // nothing is there; both come before the folder test so each case gets its own message.
    if (status.type() == std::filesystem::file_type::none) {
        fail("its folder '" + pathForMessage(folder) + "' cannot be read: " + error.message());
    }
    if (status.type() == std::filesystem::file_type::not_found) {
        fail("the folder '" + pathForMessage(folder) + "' does not exist");
    }
    if (status.type() != std::filesystem::file_type::directory) {
        fail("'" + pathForMessage(folder) + "' is not a folder");
    }
    if (!QFileInfo(QString::fromStdU16String(folder.u16string())).isWritable()) {
        fail("the folder '" + pathForMessage(folder) + "' may not be written in");
    }
}

}  // namespace clavix
