#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clavix {

// Folder texts come from Windows stores: backslashes are separators, and files copied from a
// Windows share often arrive with their names in another letter case.

// The host path of a Windows-style path text.
std::filesystem::path toHostPath(std::string_view pathText);

// The existing entry that path names, or one whose components differ from it only in ASCII
// letter case; nothing when neither exists.
std::optional<std::filesystem::path> resolveIgnoringCase(const std::filesystem::path& path);

// True for "\" and "/".
bool isPathSeparator(char c);

}  // namespace clavix
