#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <variant>

namespace clavix {

// Which file an open handle reads, whatever name it was opened by: a file renamed over another
// has another identity, one that keeps its name while it grows keeps its identity.
struct FileIdentity {
    std::uint64_t device = 0;  // the volume's serial number on Windows
    std::uint64_t index = 0;   // the inode, or Windows' file index
    bool operator==(const FileIdentity&) const = default;
};

// Why a path gave no file to read.
enum class FileRefusal { Missing, Folder, Device, Pipe, SpecialFile, NoPermission, CannotOpen };

// A file opened for reading only, shared for reading, writing and deleting and without any
// lock, so that the POS can keep writing the file while it is read. The one place that holds
// platform calls for file access.
class ReadOnlyFile {
public:
    // Nothing when the path is not a regular file (a folder, a FIFO, a device) or cannot be
    // opened; never waits for another process.
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path);
    // As open, saying why there is no file.
    static std::variant<ReadOnlyFile, FileRefusal> openOrRefuse(const std::filesystem::path& path);

    ReadOnlyFile(ReadOnlyFile&&) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) noexcept;
    ~ReadOnlyFile();

    std::uint64_t size() const;
    FileIdentity identity() const;
    // Reads up to buffer.size() bytes at offset; returns how many were read (fewer at the end
    // of the file, or when the file shrank since it was opened).
    std::size_t readAt(std::uint64_t offset, std::span<char> buffer) const;

private:
    struct Handle;
    explicit ReadOnlyFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace clavix
