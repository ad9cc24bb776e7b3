#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FilterCriteria.h"

namespace clavix {

// A filter file that cannot be read or is not one; the message names the line at fault.
class FilterFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The filter builder's files: a condition tree as versioned UTF-8 text, one group or
// condition per line (docs/filter-format.md). Reading builds a whole tree or throws
// FilterFileError, so a bad file changes nothing; every condition read is checked against the
// filter model (validateFilter) before the tree is handed on.
FilterGroup readFilter(std::string_view content);
std::string writeFilter(const FilterGroup& root);

// Files larger than this are refused unread: a filter of the grid is a few hundred bytes.
inline constexpr std::uintmax_t kMaxFilterFileSize = std::uintmax_t{1024} * 1024;

FilterGroup loadFilterFile(const std::filesystem::path& path);
void saveFilterFile(const std::filesystem::path& path, const FilterGroup& root);

}  // namespace clavix
