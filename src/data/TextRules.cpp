/*
 * Folds ASCII case and converts text to integers the way the header describes. `upperAscii`
 * changes only the bytes a–z, so any other byte is compared and copied as it stands, and both
 * `equalsIgnoringAsciiCase` and `toUpperAscii` go through it. `parseInteger` steps past blanks,
 * then an optional sign, then an optional base prefix, and reads the digits through `digitValue`.
 * `integerFromText` turns a failed parse into a `DbError`.
 */
#include "TextRules.h"

#include <cstdint>

#include "DbError.h"

namespace clavix {

namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 99 marks "not a digit" and is at least as large as either base used here, so the last test turns
// it into -1, just as it does a digit too large for the base: 'A' in base 10 stays 99 and gives
// -1, and '7' in base 16 gives 7.
int digitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && upperAscii(c) >= 'A' && upperAscii(c) <= 'F') {
        value = upperAscii(c) - 'A' + 10;
    }
    return value < base ? value : -1;
}

}  // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string toUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = upperAscii(c);
    }
    return upper;
}

std::optional<int> parseInteger(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    // A one-character prefix is tested before "0x". The "0x" test needs two characters, so a lone
    // "0" is read as the decimal zero.
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        base = 16;
        ++at;
    } else if (at + 1 < text.size() && text[at] == '0' &&
               (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // An empty run of digits fails, so "", "  ", "-", "$" and "0x" all give nothing.
    if (at == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        // Hexadecimal texts may spell the full unsigned 32-bit range, as negative numbers.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL)) {
            return std::nullopt;
        }
    }
    // Hexadecimal wraps into the signed range before the sign applies: "$FFFFFFFF" gives
    // 4294967295 - 4294967296 = -1, and "-$FFFFFFFF" then gives 1.
    if (base == 16 && value > 0x7FFFFFFF) {
        value -= 0x100000000LL;
    }
    if (negative) {
        value = -value;
    }
    // Only a decimal value can pass this point out of range: "2147483648" survives the loop but
    // fails here, while "-2147483648" is kept.
    if (value > 0x7FFFFFFF || value < -0x80000000LL) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int integerFromText(std::string_view text) {
    const auto value = parseInteger(text);
    if (!value) {
        throw DbError("'" + std::string(text) + "' is not a valid integer value");
    }
    return *value;
}

}  // namespace clavix
