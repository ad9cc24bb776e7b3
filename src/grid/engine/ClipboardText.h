#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BoundColumns.h"
#include "VisibleRows.h"

namespace clavix {

// A run of visible rows, first to last inclusive.
struct RowRange {
    int first = 0;
    int last = 0;
};

// The rows a copy takes, fixed when the copy is asked for: the header row's columns and, per
// selected row in display order, its record or, for a group row, the grouped column and the
// group's first record. It stays right while the filter, the grouping or the selection change
// afterwards, and while the table only has records appended.
class CopiedRows {
public:
    CopiedRows() = default;
    // grouping: the grouped columns, outermost first. Overlapping ranges count each row once;
    // throws std::out_of_range for a row that is not visible.
    CopiedRows(const VisibleRows& rows, const std::vector<int>& grouping, std::vector<int> header,
               std::vector<RowRange> selection);

    const std::vector<int>& header() const { return header_; }
    // The lines after the caption line, one per selected row.
    std::size_t lineCount() const { return lines_.size(); }
    // One more than the highest record a line shows; 0 without lines.
    std::size_t recordsNeeded() const { return recordsNeeded_; }

    bool isGroupLine(std::size_t line) const { return (lines_[line] & kGroupLine) != 0; }
    std::size_t recordOf(std::size_t line) const {
        return isGroupLine(line) ? groupLineOf(line).record : lines_[line];
    }
    // The grouped column of a group line.
    int columnOf(std::size_t line) const { return groupLineOf(line).column; }

private:
    static constexpr std::uint32_t kGroupLine = 0x80000000u;
    struct GroupLine {
        int column = 0;
        std::uint32_t record = 0;
    };
    const GroupLine& groupLineOf(std::size_t line) const {
        return groupLines_[lines_[line] & ~kGroupLine];
    }

    std::vector<int> header_;
    // A record, or kGroupLine with the index of the line in groupLines_: four bytes a line,
    // as ten million of them are made while the user waits.
    std::vector<std::uint32_t> lines_;
    std::vector<GroupLine> groupLines_;
    std::size_t recordsNeeded_ = 0;
};

// A group row's text: "Caption : value", e.g. "POS Mode : Tabs", the value the record's.
QString groupRowText(const BoundColumns& columns, int column, std::size_t record);

// The caption line: the captions of the header row's columns, in its order, between tabs.
QString clipboardCaptionLine(const std::vector<int>& header);

// Appends the lines [first, end) of the copy, each after a CR LF: the display texts of the
// header row's columns between tabs, or a group row's text alone. Many lines are made on every
// core (ParallelParts). The columns must hold every record the rows need.
void appendClipboardLines(QString& out, const BoundColumns& columns, const CopiedRows& rows,
                          std::size_t first, std::size_t end);

// The text that copying puts on the clipboard: the caption line, then every line of the copy;
// CR LF between lines and none after the last.
QString clipboardText(const BoundColumns& columns, const CopiedRows& rows);

// The same rows as an HTML table beside the text, so that a paste into a spreadsheet or a
// mail gives a table: the caption line as header cells, each further line as a row.
QString clipboardHtml(const QString& clipboardText);

}  // namespace clavix
