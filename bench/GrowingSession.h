#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "LogTables.h"

namespace clavix::bench {

// A copy of the bench session that a benchmark appends to, as the POS does, so that the shared
// one stays as generated.
class GrowingSession {
public:
    // load: whether tables() holds the session already, as the viewer's tables would.
    explicit GrowingSession(std::size_t rows, bool load = true);

    const std::filesystem::path& folder() const { return folder_; }
    LogTables& tables() { return tables_; }

    // Presses of another generated day: times, orders and transactions that fall between
    // those already loaded as well as after them.
    void append(std::uint64_t seed, std::size_t count);

private:
    std::size_t rows_;
    std::filesystem::path folder_;
    std::size_t headerLength_ = 0;
    std::size_t recordLength_ = 0;
    std::fstream file_;
    LogTables tables_;
};

}  // namespace clavix::bench
