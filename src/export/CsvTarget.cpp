/*
 * Writes press rows as CSV text to one stream. headerWritten_ ensures the header goes out only
 * with the first session, so successive calls build one file. Each row starts with the quoted
 * location, the session number and a record number counted from 1, followed by one field per press
 * column. Rows gather in a string that is written out once it passes 1 MiB and at each session's
 * end; a failed write throws DbError.
 */
#include "CsvTarget.h"

#include <charconv>
#include <ostream>

#include "DbError.h"

namespace clavix {

namespace {

// A text is left bare only when it is nonempty and has no commas, quotes or line breaks. Otherwise
// it is quoted with each quote doubled, so a"b becomes "a""b" and an empty text becomes "".
void appendCsvText(std::string& line, std::string_view text) {
    if (!text.empty() && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

}  // namespace

std::string shortestNumberText(double value) {
    char text[32];
    // Without a format, std::to_chars picks the shortest form that reads back, fixed or with an
    // exponent such as 1e+300; the longest takes about 24 characters, within the 32 here.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

CsvTarget::CsvTarget(std::ostream& out) : out_(out) {}

void CsvTarget::writeSession(const ExportedSession& session, const PressRows& rows) {
    std::string block;
    if (!headerWritten_) {
        block = "location,session,record";
        for (std::size_t field = 0; field < pressFieldCount(); ++field) {
            block += ',';
            block += pressColumnName(field);
        }
        block += '\n';
        headerWritten_ = true;
    }
    std::string key;
    appendCsvText(key, session.key.location);
    // The location, the session and the trailing comma are the same for every row of the session,
    // so they are built once.
    key += ',' + std::to_string(session.key.number) + ',';
    const auto flush = [&] {
        out_.write(block.data(), static_cast<std::streamsize>(block.size()));
        if (!out_) {
            throw DbError("Cannot write the CSV rows to " + description() + ".");
        }
        block.clear();
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        block += key;
        block += std::to_string(row + 1);
        for (std::size_t field = 0; field < pressFieldCount(); ++field) {
            block += ',';
            if (rows.isNull(field, row)) {
                // The comma is already written, so a null leaves the field empty.
                continue;
            }
            switch (rows.kind(field)) {
                case FieldKind::SmallInt:
                    block += std::to_string(rows.smallInt(field, row));
                    break;
                case FieldKind::Float:
                    block += shortestNumberText(rows.number(field, row));
                    break;
                case FieldKind::Date:
                    block += rows.isoDate(field, row);
                    break;
                case FieldKind::String:
                    appendCsvText(block, rows.text(field, row));
                    break;
                default:
                    break;
            }
        }
        block += '\n';
        // 1u << 20 is 1 MiB; the stream state is checked after each write, so a failure stops the
        // session at the first block it hits.
        if (block.size() > (1u << 20)) {
            flush();
        }
    }
    flush();
    out_.flush();
}

}  // namespace clavix
