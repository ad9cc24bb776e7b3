#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clavix {

// Folder texts come from Windows stores: backslashes are separators, and files copied from a
// Windows share often arrive with their names in another letter case.

// The host path of a Windows-style path text, in UTF-8 or else in Windows-1252.
std::filesystem::path toHostPath(std::string_view pathText);

// Texts inside the program are UTF-8 on every host. Windows keeps names in UTF-16, and its
// runtime's narrow path conversions do not round-trip (bytes in, UTF-8 out), so paths and
// texts cross over only through these two.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Text(const std::filesystem::path& path);

// The existing entry that path names, or one whose components differ from it only in ASCII
// letter case; nothing when neither exists.
std::optional<std::filesystem::path> resolveIgnoringCase(const std::filesystem::path& path);

// A Windows-style path text as messages on this host name it: its backslashes made "/" where
// "/" is the separator, so that ".\BTN00348.DBF" reads "./BTN00348.DBF" on Linux.
std::string hostPathText(std::string pathText);

// True for "\" and "/".
bool isPathSeparator(char c);

}  // namespace clavix
