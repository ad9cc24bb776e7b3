/*
 * Implements ReadOnlyFile with Win32 calls. openOrRefuse opens the path with CreateFileW and keeps
 * the handle only when GetFileType reports a disk file; open errors and other file types become a
 * FileRefusal. The Handle closes the handle when the file, or a refused attempt, is dropped. size,
 * identity and readAt query that handle.
 */
#include "ReadOnlyFile.h"

#include <windows.h>

namespace clavix {

struct ReadOnlyFile::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
};

ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

namespace {

FileRefusal refusalOfError(DWORD error, const std::filesystem::path& path) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        // An invalid name counts as missing, like a path that does not exist.
        case ERROR_INVALID_NAME:
            return FileRefusal::Missing;
        case ERROR_ACCESS_DENIED: {
            // A folder opened as a file is refused as access denied.
            std::error_code ignored;
            // The error_code overload keeps is_directory from throwing, and a failed check counts
            // as no permission.
            return std::filesystem::is_directory(path, ignored) ? FileRefusal::Folder
                                                                : FileRefusal::NoPermission;
        }
        default:
            return FileRefusal::CannotOpen;
    }
}

}  // namespace

std::variant<ReadOnlyFile, FileRefusal> ReadOnlyFile::openOrRefuse(
    const std::filesystem::path& path) {
    auto handle = std::make_unique<Handle>();
    // Share everything so the POS may keep the file open for writing, and even replace it.
    handle->file = CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle->file == INVALID_HANDLE_VALUE) {
        return refusalOfError(GetLastError(), path);
    }
    // A device name (CON, COM1, a pipe) opens too, but reading it waits for input.
    switch (GetFileType(handle->file)) {
        case FILE_TYPE_DISK:
            return ReadOnlyFile(std::move(handle));
        // For every refused type, the handle is closed by the Handle's destructor when handle goes
        // out of scope.
        case FILE_TYPE_CHAR:
            return FileRefusal::Device;
        case FILE_TYPE_PIPE:
            return FileRefusal::Pipe;
        default:
            return FileRefusal::SpecialFile;
    }
}

std::uint64_t ReadOnlyFile::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_->file, &size)) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileIdentity ReadOnlyFile::identity() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_->file, &info)) {
        return {};
    }
    // The two 32-bit halves of the file index are joined into one 64-bit index, and the volume
    // serial fills device.
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        // OVERLAPPED carries the 64-bit offset split across two DWORDs, so each read states its
        // own position and uses no shared file pointer.
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const std::size_t wanted = buffer.size() - done;
        // ReadFile takes a DWORD count, so a larger request is read in chunks of 2^30 bytes. A
        // failure, or 0 bytes read, ends the loop with what was read so far.
        const DWORD chunk = wanted > 0x40000000u ? 0x40000000u : static_cast<DWORD>(wanted);
        DWORD got = 0;
        if (!ReadFile(handle_->file, buffer.data() + done, chunk, &got, &at) || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

}  // namespace clavix
