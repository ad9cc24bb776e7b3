/*
 * Matches display texts against a LIKE pattern through likeMatches. It keeps a single-byte copy of
 * the pattern so that an integer can be matched on digits written into a stack buffer.
 */
#include "LikePatternMatcher.h"

#include <charconv>
#include <string_view>

#include "ValueComparison.h"

namespace clavix {

LikePatternMatcher::LikePatternMatcher(QString pattern) : pattern_(std::move(pattern)) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(pattern_.size()));
    for (const QChar c : pattern_) {
        // With any character at or above 0x80, asciiPattern_ stays empty and integer() rejects
        // every number.
        if (c.unicode() >= 0x80) {
            return;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    asciiPattern_ = std::move(ascii);
}

bool LikePatternMatcher::operator()(const QString& shown) const {
    return likeMatches(shown, pattern_);
}

bool LikePatternMatcher::integer(std::int64_t number) const {
    if (!asciiPattern_) {
        return false;
    }
    char digits[24];
    // 24 bytes hold any int64 in decimal: at most 19 digits plus "-".
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return likeMatches(std::string_view(digits, static_cast<std::size_t>(end - digits)),
                       *asciiPattern_);
}

}  // namespace clavix
