#pragma once

#include <cstddef>
#include <filesystem>

namespace clavix::bench {

// The fastest honest single-thread parse of a table file, the floor any reader has to pay:
// the file mapped read-only and every field of every record read into a typed column (dates
// as day numbers, small integers, doubles, texts as views into the mapping with their
// trailing blanks cut). No copy per field, no lookups, no dictionary, no null bitmaps, no
// reuse of a neighbouring record's value. Returns the records parsed.
std::size_t bareParse(const std::filesystem::path& path);

}  // namespace clavix::bench
