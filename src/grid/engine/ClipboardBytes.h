#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BoundColumns.h"
#include "ClipboardText.h"

namespace clavix {

// The lines of a copy as the UTF-8 bytes that clipboardText's text converts to, made straight
// into a byte string: a stream of millions of rows spends its time here. Each distinct text of
// a column and each distinct day is converted once. Valid while the columns are.
class ClipboardBytes {
public:
    ClipboardBytes(const BoundColumns& columns, const std::vector<int>& header);

    // One line of the copy, without the CR LF before it.
    void appendLine(std::string& out, const CopiedRows& rows, std::size_t line);

private:
    struct CellBytes {
        const Column* column = nullptr;
        // A text code's bytes are byCode[code] = {begin, end} in texts; {0, 0} until made (an
        // empty text's stays so, made again at no cost).
        std::string texts;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> byCode;
        std::unordered_map<std::int32_t, std::string> byDay;
        // Rows of a session run in days: the last day's text is at hand without a look-up.
        std::int32_t lastDay = 0;
        const std::string* lastDayText = nullptr;
    };

    void appendCell(std::string& out, CellBytes& cell, std::size_t record);
    static std::string_view textOf(CellBytes& cell, std::uint32_t code);

    const BoundColumns& columns_;
    std::vector<CellBytes> cells_;
};

}  // namespace clavix
