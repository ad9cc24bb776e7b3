/*
 * Builds the text and HTML that a copy puts on the clipboard. CopiedRows fixes, once, which record
 * or group each selected visible row stands for, packing each line into four bytes.
 * appendClipboardLines then turns those lines into tab-separated display texts: it splits the
 * lines across ParallelParts, and CellTexts caches each column's repeated texts within a part.
 * clipboardText puts the caption line first. clipboardHtml splits that text again on CR LF and
 * tabs into an HTML table whose first row holds header cells.
 */
#include "ClipboardText.h"

#include <QStringTokenizer>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "DisplayText.h"
#include "FilterCriteria.h"
#include "GridColumns.h"
#include "ParallelParts.h"

namespace clavix {

namespace {

// Display texts of one column's cells, each distinct text or day made once: a selection of a
// hundred thousand rows repeats a few hundred prompts and a day or two.
class CellTexts {
public:
    // Only String columns get a cache, sized to the whole text pool so that any code a record
    // holds can index it; other kinds leave both vectors empty.
    explicit CellTexts(const Column* column) : column_(column) {
        if (column_ != nullptr && column_->kind() == FieldKind::String) {
            byCode_.resize(column_->pool().size());
            made_.assign(column_->pool().size(), false);
        }
    }

    void append(QString& out, std::size_t record) {
        // A missing column or a null cell adds nothing, which leaves an empty field between the
        // tabs.
        if (column_ == nullptr || column_->isNull(record)) {
            return;
        }
        switch (column_->kind()) {
            case FieldKind::String: {
                const std::uint32_t code = column_->textCode(record);
                // made_ marks a filled slot apart from the text itself, so a code whose text is
                // empty is still made only once.
                if (!made_[code]) {
                    byCode_[code] = textFromStored(column_->pool().at(code));
                    made_[code] = true;
                }
                out += byCode_[code];
                return;
            }
            case FieldKind::Date: {
                const std::int32_t day = column_->dayNumbers()[record];
                // Only the last day is kept, since records of a session come in runs of one day.
                // The null test makes the first text even when the first day equals the initial 0.
                if (day != lastDay_ || lastDayText_.isNull()) {
                    lastDay_ = day;
                    lastDayText_ = shortDateText(column_->date(record));
                }
                out += lastDayText_;
                return;
            }
            case FieldKind::SmallInt:
                appendSmallIntText(out, column_->smallInt(record));
                return;
            case FieldKind::Float:
                appendFloatText(out, column_->number(record));
                return;
            default:
                out += displayText(*column_, record);
                return;
        }
    }

private:
    const Column* column_;
    std::vector<QString> byCode_;
    std::vector<bool> made_;
    std::int32_t lastDay_ = 0;
    QString lastDayText_;
};

// Swaps reversed ranges and throws for any row outside [0, rowCount). It then sorts by first row
// and joins ranges that overlap or touch, so each row is copied once and in display order.
// Example: {5,3}, {4,8}, {9,9} become {3,5}, {4,8}, {9,9} and then one range {3,9}.
std::vector<RowRange> normalised(std::vector<RowRange> selection, std::size_t rowCount) {
    for (auto& range : selection) {
        if (range.first > range.last) {
            std::swap(range.first, range.last);
        }
        if (range.first < 0 || static_cast<std::size_t>(range.last) >= rowCount) {
            throw std::out_of_range("Row " +
                                    std::to_string(range.first < 0 ? range.first : range.last) +
                                    " is not a visible row");
        }
    }
    std::sort(selection.begin(), selection.end(),
              [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    std::vector<RowRange> merged;
    for (const auto& range : selection) {
        // The +1 joins touching ranges as well: {3,5} and {6,7} give {3,7}.
        if (!merged.empty() && range.first <= merged.back().last + 1) {
            merged.back().last = std::max(merged.back().last, range.last);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

}  // namespace

CopiedRows::CopiedRows(const VisibleRows& rows, const std::vector<int>& grouping,
                       std::vector<int> header, std::vector<RowRange> selection)
    : header_(std::move(header)) {
    for (const int column : header_) {
        requireGridColumn(column);
    }
    const std::vector<RowRange> ranges = normalised(std::move(selection), rows.count());
    // Where each range's lines start, and the total after the last.
    std::vector<std::size_t> starts{0};
    for (const auto& range : ranges) {
        starts.push_back(starts.back() + static_cast<std::size_t>(range.last - range.first) + 1);
    }
    lines_.resize(starts.back());
    // Each part numbers its group lines from 0; they are renumbered once all parts are done.
    const std::size_t parts = partCountFor(lines_.size());
    std::vector<std::vector<GroupLine>> partGroups(parts);
    std::vector<std::pair<std::size_t, std::size_t>> partLines(parts);
    std::vector<std::size_t> needed(parts, 0);
    runInParts(lines_.size(), 1, [&](std::size_t part, std::size_t begin, std::size_t end) {
        partLines[part] = {begin, end};
        // upper_bound finds the range that holds the part's first line. For begin 3 and starts
        // {0,3,4} it points at 4, and one less gives range 1. The while loop below then steps
        // forward as lines cross range ends.
        std::size_t range = static_cast<std::size_t>(
            std::upper_bound(starts.begin(), starts.end(), begin) - starts.begin() - 1);
        std::size_t highest = 0;
        for (std::size_t line = begin; line < end; ++line) {
            while (line >= starts[range + 1]) {
                ++range;
            }
            const std::size_t row =
                static_cast<std::size_t>(ranges[range].first) + (line - starts[range]);
            std::uint32_t record = 0;
            if (rows.isDataRow(row)) {
                record = static_cast<std::uint32_t>(rows.recordAt(row));
                lines_[line] = record;
            } else {
                // A group row stores its grouped column, looked up by the group's level in
                // grouping, and the group's first record in the order; that record's values give
                // the group's text.
                const RecordGroup& group = rows.groups()[rows.groupAt(row)];
                record = rows.order()[group.begin];
                // The index is local to this part's partGroups; the flag bit keeps it apart from a
                // record number.
                lines_[line] = kGroupLine | static_cast<std::uint32_t>(partGroups[part].size());
                partGroups[part].push_back({grouping.at(group.level), record});
            }
            // highest tracks record + 1 over every line, group lines included, so recordsNeeded
            // covers the records that group texts read.
            highest = std::max<std::size_t>(highest, std::size_t{record} + 1);
        }
        needed[part] = highest;
    });
    // Parts are joined in order, and each part's local group indexes are shifted by the count of
    // group lines before it. Adding the offset to a flagged value keeps the flag bit and raises
    // the index: local index 2 after 5 earlier group lines becomes 7. The first part, whose offset
    // is 0, and parts without group rows skip the pass.
    for (std::size_t part = 0; part < parts; ++part) {
        const auto offset = static_cast<std::uint32_t>(groupLines_.size());
        if (offset > 0 && !partGroups[part].empty()) {
            for (std::size_t line = partLines[part].first; line < partLines[part].second; ++line) {
                if (isGroupLine(line)) {
                    lines_[line] += offset;
                }
            }
        }
        groupLines_.insert(groupLines_.end(), partGroups[part].begin(), partGroups[part].end());
    }
    recordsNeeded_ = *std::max_element(needed.begin(), needed.end());
}

QString groupRowText(const BoundColumns& columns, int column, std::size_t record) {
    const Column* bound = columns.column(column);
    // With no bound column the value is empty, giving "Caption : ".
    const QString value = bound != nullptr ? displayText(*bound, record) : QString();
    return columnCaption(column) + QStringLiteral(" : ") + value;
}

QString clipboardCaptionLine(const std::vector<int>& header) {
    QString text;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char('\t');
        }
        text += columnCaption(header[i]);
    }
    return text;
}

namespace {

// Each call makes its own CellTexts, so parts running at once share no cache; a part pays once for
// each distinct text it meets.
void appendLines(QString& out, const BoundColumns& columns, const CopiedRows& rows,
                 std::size_t first, std::size_t end) {
    std::vector<CellTexts> cells;
    cells.reserve(rows.header().size());
    for (const int column : rows.header()) {
        cells.emplace_back(columns.column(column));
    }
    for (std::size_t line = first; line < end; ++line) {
        // CR LF comes before each line rather than after it, so text that starts with the caption
        // line ends without a trailing line break.
        out += QLatin1String("\r\n");
        if (rows.isGroupLine(line)) {
            out += groupRowText(columns, rows.columnOf(line), rows.recordOf(line));
            continue;
        }
        const std::size_t record = rows.recordOf(line);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += QLatin1Char('\t');
            }
            cells[i].append(out, record);
        }
    }
}

}  // namespace

void appendClipboardLines(QString& out, const BoundColumns& columns, const CopiedRows& rows,
                          std::size_t first, std::size_t end) {
    if (first >= end) {
        return;
    }
    // The first part writes straight into out; the others into pieces joined after it.
    std::vector<QString> pieces(partCountFor(end - first));
    runInParts(end - first, 1, [&](std::size_t part, std::size_t begin, std::size_t stop) {
        appendLines(part == 0 ? out : pieces[part], columns, rows, first + begin, first + stop);
    });
    for (std::size_t part = 1; part < pieces.size(); ++part) {
        out += pieces[part];
    }
}

QString clipboardText(const BoundColumns& columns, const CopiedRows& rows) {
    QString text = clipboardCaptionLine(rows.header());
    appendClipboardLines(text, columns, rows, 0, rows.lineCount());
    return text;
}

namespace {

// Replaces <, >, & and " with their entities and copies every other character unchanged.
void appendEscaped(QString& html, QStringView text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'<':
                html += QLatin1String("&lt;");
                break;
            case u'>':
                html += QLatin1String("&gt;");
                break;
            case u'&':
                html += QLatin1String("&amp;");
                break;
            case u'"':
                html += QLatin1String("&quot;");
                break;
            default:
                html += c;
        }
    }
}

}  // namespace

QString clipboardHtml(const QString& clipboardText) {
    QString html;
    html.reserve(clipboardText.size() * 2 + 256);
    html += QStringLiteral(
        "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\" "
        "cellspacing=\"0\">");
    bool header = true;
    // Only the first line, the caption line, becomes th cells; each later line becomes a tr of td
    // cells, one per tab-separated field.
    for (const QStringView line : qTokenize(clipboardText, u"\r\n")) {
        html += QStringLiteral("<tr>");
        const QLatin1String open = header ? QLatin1String("<th>") : QLatin1String("<td>");
        const QLatin1String close = header ? QLatin1String("</th>") : QLatin1String("</td>");
        for (const QStringView cell : qTokenize(line, u'\t')) {
            html += open;
            appendEscaped(html, cell);
            html += close;
        }
        html += QStringLiteral("</tr>");
        header = false;
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

}  // namespace clavix
