#include "ReadOnlyFile.h"

namespace clavix {

// The same on every system: ReadOnlyFilePosix.cpp and ReadOnlyFileWindows.cpp hold the rest.
std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path) {
    auto opened = openOrRefuse(path);
    if (auto* file = std::get_if<ReadOnlyFile>(&opened)) {
        return std::move(*file);
    }
    return std::nullopt;
}

}  // namespace clavix
