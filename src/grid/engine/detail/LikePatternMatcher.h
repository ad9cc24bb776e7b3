#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace clavix {

// Whether a display text matches a LIKE pattern (likeMatches). A number that shows as its
// integer digits is matched on digits made in a buffer, without making a text.
class LikePatternMatcher {
public:
    // Matching an integer's digits costs more than a look-up.
    static constexpr bool kCachesIntegers = true;

    explicit LikePatternMatcher(QString pattern);

    bool operator()(const QString& shown) const;
    // For a number whose display text is its integer digits (with "-" before a negative one).
    bool integer(std::int64_t number) const;

private:
    QString pattern_;
    // The pattern in single bytes; nothing when it holds a character no integer text has.
    std::optional<std::string> asciiPattern_;
};

}  // namespace clavix
