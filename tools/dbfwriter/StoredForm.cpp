/*
 * Fixed-width field writers that fill exactly width bytes at out with no terminator and no
 * allocation. putText left-justifies text, padding with spaces or cutting it short. putInteger
 * builds the decimal digits right to left in a local buffer, then right-justifies them with
 * leading spaces, or fills the whole field with asterisks when they do not fit.
 */
#include "StoredForm.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace clavix::tools {

void putText(char* out, std::string_view text, int width) {
    const auto size = static_cast<std::size_t>(width);
    const std::size_t copied = std::min(text.size(), size);
    std::memcpy(out, text.data(), copied);
    // Longer text is cut rather than flagged: "Northcote" in width 5 gives "North".
    std::memset(out + copied, ' ', size - copied);
}

void putInteger(char* out, long long value, int width) {
    // Digits are produced from the unsigned magnitude so that LLONG_MIN needs no special case.
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    // 24 bytes hold the 20 digits of the largest unsigned 64-bit value plus a sign.
    std::array<char, 24> digits{};
    std::size_t start = digits.size();
    do {
        digits[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        digits[--start] = '-';
    }
    const std::size_t length = digits.size() - start;
    const auto size = static_cast<std::size_t>(width);
    // -1234 in width 4 needs five characters, so the field becomes "****" instead of a wrong
    // number.
    if (length > size) {
        std::memset(out, '*', size);
        return;
    }
    std::memset(out, ' ', size - length);
    std::memcpy(out + (size - length), digits.data() + start, length);
}

}  // namespace clavix::tools
