#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Date.h"

namespace clavix {

// What the session selector shows of a session without loading it: the trading date (its
// first record's date) and how many presses it holds.
struct SessionHeadline {
    std::optional<Date> tradingDate;
    std::uint32_t recordCount = 0;

    friend bool operator==(const SessionHeadline&, const SessionHeadline&) = default;
};

// Reads the header and the first record of the session file fileName in locationFolder (a
// folder text as the location list stores it; empty for the working directory). The count is
// the header's, cut to the whole records the file holds, or none when the first record is
// reserved space (NUL bytes only). An empty session has no date, and neither has one whose
// first record holds no valid date: that is not a failure here, the load reports it. A file
// that cannot be opened as a table fails with DbError and the message a load would give.
// The full name of a session file as a load forms it and its messages show it.
std::string sessionFilePath(const std::string& locationFolder, const std::string& fileName);

SessionHeadline readSessionHeadline(const std::string& locationFolder, const std::string& fileName);

}  // namespace clavix
