/*
 * Implements ReadOnlyFile with POSIX calls. openOrRefuse checks the path with stat, opens it
 * without blocking, and checks the opened descriptor again, turning each failure into a
 * FileRefusal. The Handle owns the descriptor and closes it when the file, or a refused attempt,
 * is dropped. size, identity and readAt query that descriptor with fstat and pread.
 */
#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace clavix {

struct ReadOnlyFile::Handle {
    int fd = -1;
    ~Handle() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

namespace {

FileRefusal refusalOfKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return FileRefusal::Folder;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileRefusal::Device;
    }
    if (S_ISFIFO(mode)) {
        return FileRefusal::Pipe;
    }
    return FileRefusal::SpecialFile;
}

// ENOTDIR means a component of the path is not a folder, so the path names nothing.
FileRefusal refusalOfError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileRefusal::Missing;
        case EACCES:
        case EPERM:
            return FileRefusal::NoPermission;
        default:
            return FileRefusal::CannotOpen;
    }
}

}  // namespace

std::variant<ReadOnlyFile, FileRefusal> ReadOnlyFile::openOrRefuse(
    const std::filesystem::path& path) {
    // Opening a FIFO or a device waits for a writer or the device: only a regular file is
    // opened, and without blocking in case something else took its place since the check.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return refusalOfError(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return refusalOfKind(info.st_mode);
    }
    auto handle = std::make_unique<Handle>();
    // O_CLOEXEC keeps the descriptor from child processes, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. On a regular file, O_NONBLOCK has no effect.
    handle->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle->fd < 0) {
        return refusalOfError(errno);
    }
    // This check looks at what was actually opened. On a refusal, the Handle's destructor closes
    // the descriptor.
    if (::fstat(handle->fd, &info) != 0) {
        return FileRefusal::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) {
        return refusalOfKind(info.st_mode);
    }
    return ReadOnlyFile(std::move(handle));
}

std::uint64_t ReadOnlyFile::size() const {
    struct stat info {};
    if (::fstat(handle_->fd, &info) != 0) {
        // A failed fstat reads as an empty file.
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

FileIdentity ReadOnlyFile::identity() const {
    struct stat info {};
    FileIdentity identity;
    if (::fstat(handle_->fd, &info) == 0) {
        identity.device = info.st_dev;
        identity.index = info.st_ino;
    }
    return identity;
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread leaves the descriptor's offset alone, so reads share no position. EINTR retries, 0
        // marks the end of the file, and any other error ends the read with what was read so far.
        const ssize_t got = ::pread(handle_->fd, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace clavix
