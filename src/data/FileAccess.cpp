/*
 * Reads the program's own files whole, up to a byte bound, decides whether a save may replace what
 * stands at a path, and writes the user-facing messages for both. Refusals from
 * ReadOnlyFile::openOrRefuse become sentences that name what the path is, and every path or text
 * passes through escapedControls before it appears in a message. readWholeFile reads in steps of
 * at most kReadBlock, sized first by the size the system reports.
 */
#include "FileAccess.h"

#include <array>
#include <variant>

#include "HostPath.h"

namespace clavix {

namespace {

// This 1 MiB block is also the unit that sizeText names in MiB.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

std::string sizeText(std::size_t bytes) {
    // For example, 2097152 bytes gives "2 MiB", while 1500000 is not a whole number of MiB and
    // gives "1500000 bytes".
    if (bytes >= kReadBlock && bytes % kReadBlock == 0) {
        return std::to_string(bytes / kReadBlock) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// Missing, NoPermission and CannotOpen each get a sentence of their own. Every other refusal names
// what the path is, set against the expected kind, or against "a file" when kind is empty.
std::string refusalMessage(const std::string& shown, FileRefusal refusal, std::string_view kind) {
    switch (refusal) {
        case FileRefusal::Missing:
            return "'" + shown + "' does not exist";
        case FileRefusal::NoPermission:
            return "'" + shown + "' cannot be read: permission denied";
        case FileRefusal::CannotOpen:
            return "'" + shown + "' cannot be opened";
        default:
            return "'" + shown + "' is " + std::string(refusalText(refusal)) + ", not " +
                   (kind.empty() ? "a file" : "a " + std::string(kind));
    }
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string_view kind) {
    // The variant holds either the open file or the reason it was refused.
    auto opened = ReadOnlyFile::openOrRefuse(path);
    if (const auto* refusal = std::get_if<FileRefusal>(&opened)) {
        throw FileAccessError(refusalMessage(pathForMessage(path), *refusal, kind));
    }
    const ReadOnlyFile& file = std::get<ReadOnlyFile>(opened);
    std::string content;
    // The reported size is a hint for the buffer only: a device reports 0, a growing file less.
    if (const std::uint64_t reported = file.size(); reported <= maxBytes) {
        // The extra byte leaves room for the probe read past the reported size, so a file of that
        // size is read, and found to end, without the buffer growing.
        content.reserve(reported + 1);
    }
    // One byte past the bound tells a file of exactly maxBytes from a larger one.
    while (content.size() <= maxBytes) {
        const std::size_t done = content.size();
        // The step never goes past maxBytes + 1: with maxBytes 10 and 10 bytes already read,
        // wanted is 1.
        std::size_t wanted = std::min(kReadBlock, maxBytes + 1 - done);
        if (content.capacity() > done) {
            // Within the buffer first: a file of its reported size then needs no other.
            wanted = std::min(wanted, content.capacity() - done);
        }
        content.resize(done + wanted);
        const std::size_t got =
            file.readAt(done, std::span<char>(content.data() + done, content.size() - done));
        // The string shrinks back to the bytes actually read.
        content.resize(done + got);
        // A short read is taken as the end of the file, whose content then lies within maxBytes. A
        // full read keeps the loop going.
        if (got < wanted) {
            return content;
        }
    }
    // Reached only once maxBytes + 1 bytes have been read, which is what ends the loop.
    throw FileAccessError("'" + pathForMessage(path) + "' is too large to be a " +
                          std::string(kind) + ": it holds more than " + sizeText(maxBytes));
}

std::optional<FileRefusal> refusalToReplace(const std::filesystem::path& path) {
    // With the error_code overload, a failure to stat does not throw; it gives file_type::none or
    // not_found.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::regular:
            return std::nullopt;
        case std::filesystem::file_type::directory:
            return FileRefusal::Folder;
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return FileRefusal::Device;
        case std::filesystem::file_type::fifo:
            return FileRefusal::Pipe;
        case std::filesystem::file_type::none:
            // The status could not be read; the save itself says why it fails.
            return std::nullopt;
        // Sockets and any type not listed above.
        default:
            return FileRefusal::SpecialFile;
    }
}

std::string_view refusalText(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::Folder:
            return "a folder";
        case FileRefusal::Device:
            return "a device";
        case FileRefusal::Pipe:
            return "a pipe";
        case FileRefusal::SpecialFile:
            return "a special file";
        // Missing, NoPermission, CannotOpen and any other refusal fall through to "not a file".
        default:
            break;
    }
    return "not a file";
}

std::string pathForMessage(const std::filesystem::path& path) {
    return escapedControls(utf8Text(path));
}

std::string escapedControls(std::string_view text) {
    constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 upward pass through unchanged, so UTF-8 multi-byte characters stay
        // whole; only bytes below 0x20 and 0x7F are escaped.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Other controls become two upper-case hex digits: NUL gives "\x00", ESC gives "\x1B"
            // and DEL gives "\x7F".
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace clavix
