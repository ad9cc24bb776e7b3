#pragma once

#include <cstddef>
#include <filesystem>

namespace clavix::bench {

// Every field of a table file parsed on one thread into a pre-sized typed vector (texts as
// fixed-width copies): no lookups, no dictionary, no null bitmaps. The floor any reader has
// to pay. Returns the records parsed.
std::size_t bareParse(const std::filesystem::path& path);

}  // namespace clavix::bench
