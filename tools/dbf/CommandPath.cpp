/*
 * Completes a command-line path by testing its host form: absolute first, then rooted without a
 * drive, then drive-lettered, and otherwise relative.
 */
#include "CommandPath.h"

#include <filesystem>

#include "HostPath.h"

namespace clavix {

std::string fullCommandPath(const std::string& given) {
    const std::filesystem::path host = toHostPath(given);
    if (host.is_absolute()) {
        return given;
    }
    if (host.has_root_directory()) {
        return utf8Text(std::filesystem::current_path().root_name()) + given;
    }
    if (host.has_root_name()) {
        return utf8Text(std::filesystem::absolute(host));
    }
    // Appending an empty name gives the current folder a trailing separator, so the given text
    // joins it as a child.
    return utf8Text(std::filesystem::current_path() / "") + given;
}

}  // namespace clavix
