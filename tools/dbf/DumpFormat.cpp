/*
 * Formats values and messages for the tool's tab-separated output. Texts pass through cp1252ToUtf8
 * and then escaped, which doubles backslashes and writes tab, CR and LF as \t, \r and \n. A cell
 * therefore never breaks the column or line layout. The \N for null cannot be mistaken for a text
 * either, since a stored backslash followed by N comes out as \\N.
 */
#include "DumpFormat.h"

#include "Cp1252.h"
#include "FileAccess.h"

namespace clavix {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string dumpCell(const Value& value) {
    if (value.isNull()) {
        return "\\N";
    }
    if (value.isText()) {
        return dumpText(value.asText());
    }
    return value.AsString();
}

std::string dumpText(std::string_view stored) {
    return escaped(cp1252ToUtf8(stored));
}

std::string terminalMessage(std::string_view message) {
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r' && message[i] != '\n') {
            continue;
        }
        out += escapedControls(message.substr(lineStart, i - lineStart));
        out += '\n';
        // CR LF counts as one break, while a CR or LF alone counts as one each: "a\r\nb" gives two
        // lines and "a\n\nb" gives three.
        if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') {
            ++i;
        }
        lineStart = i + 1;
    }
    return out + escapedControls(message.substr(lineStart));
}

std::string dumpLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            line += '\t';
        }
        line += cells[i];
    }
    line += '\n';
    return line;
}

}  // namespace clavix
