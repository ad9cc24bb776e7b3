#pragma once

#include <filesystem>
#include <string>

namespace clavix::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes; the working directory is restored too if the test changed it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The folder as a Windows-style folder text with a trailing separator, as the POS stores it.
    std::string folderText() const { return path_.string() + "/"; }

    void writeBytes(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previousWorkingDirectory_;
};

}  // namespace clavix::testing
