/*
 * Sets up every kind of entry that may stand where the program expects one of its own files. Each
 * entry is placed in a subfolder named after its kind, and the folders are then opened to others.
 * entryState reports what stands at a path without following links, so a test can check that an
 * entry was left as it was.
 */
#include "FileKinds.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace clavix::testing {

namespace {

constexpr unsigned kZeroDeviceMajor = 1;
constexpr unsigned kZeroDeviceMinor = 5;

std::filesystem::path freshFolder(const TempFolder& folder, const std::string& name) {
    const auto path = folder / name;
    std::filesystem::create_directory(path);
    return path;
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

std::vector<FileKindEntry> makeFileKinds(const TempFolder& folder, const std::string& fileName,
                                         const std::string& content) {
    std::vector<FileKindEntry> entries;
    const auto add = [&](FileKind kind, const char* name) {
        // Each entry's path is its kind's subfolder plus fileName. The lambda returns that path so
        // the caller can create the entry there.
        entries.push_back({kind, name, freshFolder(folder, name) / fileName});
        return entries.back().path;
    };
    const auto regular = add(FileKind::Regular, "regular");
    writeFile(regular, content);
    ::chmod(regular.c_str(), 0664);

    std::filesystem::create_directory(add(FileKind::Folder, "folder"));

    if (::mkfifo(add(FileKind::Fifo, "fifo").c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make a FIFO");
    }

    auto device = add(FileKind::Device, "device");
    // mknod may be refused. In that case the entry's path becomes /dev/zero itself, and the link
    // made next points to whichever device is used.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(kZeroDeviceMajor, kZeroDeviceMinor)) != 0) {
        device = "/dev/zero";
        entries.back().path = device;
    }
    std::filesystem::create_symlink(device, add(FileKind::LinkToDevice, "link to a device"));

    const auto unreadable = add(FileKind::Unreadable, "unreadable");
    writeFile(unreadable, content);
    ::chmod(unreadable.c_str(), 0);
    // The folders let others in, so that a test run as nobody reaches its entry.
    for (const auto& entry : entries) {
        ::chmod(entry.path.parent_path().c_str(), 0755);
    }
    ::chmod(folder.path().c_str(), 0755);
    return entries;
}

std::string entryState(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link is reported as "link" and not as what it points to.
    if (::lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link";
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "FIFO";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "device";
    }
    char mode[8];
    // Only the permission bits are printed, in four octal digits, so a file of mode 0664 reads
    // "file 0664".
    std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
    return std::string("file ") + mode;
}

}  // namespace clavix::testing
