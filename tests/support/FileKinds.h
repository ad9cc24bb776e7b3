#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace clavix::testing {

// What may stand where the program expects one of its own files, each in a folder of its own
// under the given one so that a save that wrongly replaced it leaves nothing else behind.
enum class FileKind { Regular, Folder, Fifo, Device, LinkToDevice, Unreadable };

struct FileKindEntry {
    FileKind kind;
    std::string name;  // for traces: "a FIFO", ...
    std::filesystem::path path;
};

// One entry of every kind, named fileName: a regular file holding content, a folder, a FIFO,
// a character device (a node of /dev/zero where the tests may make one, /dev/zero itself
// otherwise), a link to that device, and a file holding content that no one may read or
// write (mode 000; root still may, see runUnprivileged).
std::vector<FileKindEntry> makeFileKinds(const TempFolder& folder, const std::string& fileName,
                                         const std::string& content);

// What stands at path now, links not followed: "file 0664", "folder", "FIFO", "device",
// "link", "missing".
std::string entryState(const std::filesystem::path& path);

}  // namespace clavix::testing
