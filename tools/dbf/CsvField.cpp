/*
 * Converts the text to UTF-8 and returns it as is, unless a comma, quote, CR or LF forces quoting
 * with doubled quotes.
 */
#include "CsvField.h"

namespace clavix {

std::string csvField(const QString& text) {
    std::string utf8 = text.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        return utf8;
    }
    std::string quoted = "\"";
    for (const char c : utf8) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace clavix
