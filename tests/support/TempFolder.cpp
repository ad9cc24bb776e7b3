/*
 * Creates a temporary folder for each object, removes it on destruction, and writes test files
 * into it.
 */
#include "TempFolder.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace clavix::testing {

TempFolder::TempFolder() : previousWorkingDirectory_(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    // The process id and a process-wide counter keep names apart across test processes and
    // objects; remove_all clears a leftover from an earlier run with the same id.
    path_ = std::filesystem::temp_directory_path() /
            ("clavix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code forms keep the destructor from throwing when the old directory or the folder
    // is gone.
    std::filesystem::current_path(previousWorkingDirectory_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure to open or write becomes a runtime_error naming the path.
    if (!out) {
        throw std::runtime_error("cannot write " + (path_ / name).string());
    }
}

}  // namespace clavix::testing
