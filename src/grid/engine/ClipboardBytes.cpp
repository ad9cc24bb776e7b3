/*
 * Builds the tab-separated UTF-8 text of copied lines, caching per header column so that a
 * repeated value is converted only once. The constructor binds each header grid column to its
 * table column. appendLine writes a group line as its group text, and otherwise each bound cell
 * joined by tabs. appendCell writes strings through a per-code cache, dates through a per-day map,
 * and numbers from a stack buffer. A null or unbound cell adds nothing, which leaves an empty
 * field between its tabs.
 */
#include "ClipboardBytes.h"

#include <array>

#include "DisplayText.h"

namespace clavix {

namespace {

// Each stored byte's UTF-8 bytes, as textFromStored and the conversion of its text give them:
// a stored text's bytes are those of its bytes one after another.
const std::array<std::string, 256>& utf8OfStoredBytes() {
    // Built once on first use. Because each byte is converted on its own, a stored text's UTF-8 is
    // simply its bytes' pieces joined.
    static const std::array<std::string, 256> kBytes = [] {
        std::array<std::string, 256> bytes;
        for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
            const char stored = static_cast<char>(byte);
            bytes[byte] = textFromStored(std::string_view(&stored, 1)).toStdString();
        }
        return bytes;
    }();
    return kBytes;
}

}  // namespace

ClipboardBytes::ClipboardBytes(const BoundColumns& columns, const std::vector<int>& header)
    : columns_(columns) {
    cells_.reserve(header.size());
    for (const int gridColumn : header) {
        CellBytes cell;
        cell.column = columns.column(gridColumn);
        if (cell.column != nullptr && cell.column->kind() == FieldKind::String) {
            // One slot per pooled code; an end of zero marks a text not yet converted.
            cell.byCode.resize(cell.column->pool().size());
        }
        cells_.push_back(std::move(cell));
    }
}

void ClipboardBytes::appendLine(std::string& out, const CopiedRows& rows, std::size_t line) {
    if (rows.isGroupLine(line)) {
        out += groupRowText(columns_, rows.columnOf(line), rows.recordOf(line)).toStdString();
        return;
    }
    const std::size_t record = rows.recordOf(line);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (i > 0) {
            out += '\t';
        }
        appendCell(out, cells_[i], record);
    }
}

void ClipboardBytes::appendCell(std::string& out, CellBytes& cell, std::size_t record) {
    const Column* column = cell.column;
    if (column == nullptr || column->isNull(record)) {
        return;
    }
    char number[kNumberTextRoom];
    switch (column->kind()) {
        case FieldKind::String: {
            out += textOf(cell, column->textCode(record));
            return;
        }
        case FieldKind::Date: {
            const std::int32_t day = column->dayNumbers()[record];
            // Consecutive records on the same day reuse the last text without a map lookup. A null
            // lastDayText means no day has been seen yet.
            if (cell.lastDayText == nullptr || day != cell.lastDay) {
                auto found = cell.byDay.find(day);
                if (found == cell.byDay.end()) {
                    found =
                        cell.byDay.emplace(day, shortDateText(column->date(record)).toStdString())
                            .first;
                }
                cell.lastDay = day;
                cell.lastDayText = &found->second;
            }
            out += *cell.lastDayText;
            return;
        }
        case FieldKind::SmallInt:
            // The writer returns how many characters it put into number.
            out.append(number, writeSmallIntText(number, column->smallInt(record)));
            return;
        case FieldKind::Float:
            out.append(number, writeFloatText(number, column->number(record)));
            return;
        default:
            out += displayText(*column, record).toStdString();
            return;
    }
}

std::string_view ClipboardBytes::textOf(CellBytes& cell, std::uint32_t code) {
    auto& [begin, end] = cell.byCode[code];
    if (end == 0) {
        const std::array<std::string, 256>& utf8 = utf8OfStoredBytes();
        // Offsets rather than views are kept because texts grows and may move its buffer.
        begin = static_cast<std::uint32_t>(cell.texts.size());
        for (const char byte : cell.column->pool().at(code)) {
            cell.texts += utf8[static_cast<unsigned char>(byte)];
        }
        end = static_cast<std::uint32_t>(cell.texts.size());
    }
    // For example, with texts "abcd" and a code stored as begin 2, end 4, the result is "cd".
    return std::string_view(cell.texts).substr(begin, end - begin);
}

}  // namespace clavix
