/*
 * Decides whether an integer's display text starts with the search text by arithmetic. The
 * constructor reads an optional "-" and up to 16 digits into digits_ and digitCount_. integer()
 * checks the sign, then divides the number's magnitude by a power of ten to keep its leading
 * digitCount_ digits and compares them with digits_.
 */
#include "StartsWithMatcher.h"

#include <array>

namespace clavix {

namespace {

// An integer display text has at most 16 digits (showsAsInteger: below 2^53).
constexpr int kMaxDigits = 16;

// Holds 10^0 through 10^16, computed at compile time.
constexpr std::array<std::uint64_t, kMaxDigits + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kMaxDigits + 1> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// For example, 4521 gives 4 because it is at least 10^3 but below 10^4, and 0 gives 1.
int digitCountOf(std::uint64_t number) {
    int count = 1;
    while (count < kMaxDigits + 1 && number >= kPowersOfTen[static_cast<std::size_t>(count)]) {
        ++count;
    }
    return count;
}

}  // namespace

StartsWithMatcher::StartsWithMatcher(QString searchText) : searchText_(std::move(searchText)) {
    qsizetype i = 0;
    negative_ = !searchText_.isEmpty() && searchText_.front() == u'-';
    if (negative_) {
        ++i;
    }
    // A search text with more than 16 digits cannot prefix any integer text.
    integersMayMatch_ = searchText_.size() - i <= kMaxDigits;
    for (; i < searchText_.size() && integersMayMatch_; ++i) {
        const char16_t c = searchText_[i].unicode();
        integersMayMatch_ = c >= u'0' && c <= u'9';
        digits_ = digits_ * 10 + static_cast<std::uint64_t>(c - u'0');
        ++digitCount_;
    }
}

bool StartsWithMatcher::integer(std::int64_t number) const {
    if (!integersMayMatch_) {
        return false;
    }
    if (searchText_.isEmpty()) {
        return true;
    }
    // The signs must agree: "12" never prefixes "-12", and "-" never prefixes a positive number.
    if ((number < 0) != negative_) {
        return false;
    }
    // The search text is just "-", which every negative number begins with.
    if (digitCount_ == 0) {
        return true;
    }
    // Negating as unsigned keeps the minimum int64 from overflowing.
    const std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const int count = digitCountOf(magnitude);
    // A leading zero never matches a longer number: the quotient then has more digits.
    return count >= digitCount_ &&
           magnitude / kPowersOfTen[static_cast<std::size_t>(count - digitCount_)] == digits_;
}

}  // namespace clavix
