#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ReadOnlyFile.h"

namespace clavix {

// The rules for the program's own files (filter files, report files, PDFs), beside the one
// for the POS tables: what it reads is only ever a regular file, and what it replaces too.

// A file that cannot be read or replaced; the message names it and says why in the user's
// words.
class FileAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole of a regular file, opened as ReadOnlyFile opens one (never a folder, a device or
// a FIFO, and never waiting). Reading stops after maxBytes whatever size the system reports,
// which for a device is 0. Throws FileAccessError, naming what the path is instead of a
// kind ("'x.flt' is a folder, not a filter file"), or that the file is larger than maxBytes.
std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string_view kind);

// Why a save must not replace what stands at path (links followed): nothing for a free name
// or a regular file, which alone a save replaces.
std::optional<FileRefusal> refusalToReplace(const std::filesystem::path& path);

// "a folder", "a device", "a pipe", ... for a refusal of what a path is.
std::string_view refusalText(FileRefusal refusal);

// A path as messages show it: UTF-8, its control characters escaped.
std::string pathForMessage(const std::filesystem::path& path);

// Text for a message with its control characters escaped ("\n", "\x00"), so that a NUL
// cannot end the message early nor a line break start a line of its own.
std::string escapedControls(std::string_view text);

}  // namespace clavix
