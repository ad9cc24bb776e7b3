#pragma once

#include <QString>
#include <cstdint>

namespace clavix {

// Whether a display text begins with a search text, letter case ignored. A number that shows
// as its integer digits is decided from its value, without making its text: a search over a
// million distinct transaction numbers must not make a million texts.
class StartsWithMatcher {
public:
    // Deciding an integer is a division, quicker than a look-up.
    static constexpr bool kCachesIntegers = false;

    explicit StartsWithMatcher(QString searchText);

    bool operator()(const QString& shown) const {
        return shown.startsWith(searchText_, Qt::CaseInsensitive);
    }
    // For a number whose display text is its integer digits (with "-" before a negative one).
    bool integer(std::int64_t number) const;

private:
    QString searchText_;
    bool integersMayMatch_ = false;  // the text is "-" or digits, or both, or nothing
    bool negative_ = false;
    int digitCount_ = 0;
    std::uint64_t digits_ = 0;
};

}  // namespace clavix
