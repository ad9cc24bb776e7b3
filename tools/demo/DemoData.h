#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace clavix::tools {

// Called for each table written, with its path and number of records.
using WrittenFile = std::function<void(const std::filesystem::path& path, std::size_t records)>;

// Fills outDir as a head office folder: a location list of three stores, and in each store's
// folder its staff and a week of sessions ending Friday 2026-12-11, busiest at the weekend.
// The same bytes on every run; existing files are overwritten. Throws std::exception (a
// filesystem or runtime error) when a folder or file cannot be written.
void writeDemoData(const std::filesystem::path& outDir, const WrittenFile& written);

}  // namespace clavix::tools
