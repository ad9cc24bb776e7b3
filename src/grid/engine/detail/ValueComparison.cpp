/*
 * Compares a record's value with a condition's value and tests LIKE patterns. compareValues sends
 * texts to compareTextWith, which orders stored single-byte texts by the character each byte maps
 * to. Other kinds go through fixed rules: nulls first, then numbers as doubles, then dates. One
 * matching routine serves both kinds of text view.
 */
#include "ValueComparison.h"

#include "Cp1252.h"

namespace clavix {

namespace {

template <typename T>
int threeWay(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumeric(const Value& value) {
    return value.isSmallInt() || value.isNumber();
}

double numericOf(const Value& value) {
    return value.isSmallInt() ? value.asSmallInt() : value.asNumber();
}

}  // namespace

// The first differing byte decides, compared as mapped characters rather than raw bytes. If one
// text is a prefix of the other, the shorter sorts first, so "ab" is below "abc".
int compareStoredTexts(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return threeWay(cp1252ToUnicode(static_cast<unsigned char>(a[i])),
                            cp1252ToUnicode(static_cast<unsigned char>(b[i])));
        }
    }
    return threeWay(a.size(), b.size());
}

int compareTextWith(std::string_view v, const Value& c) {
    if (c.isNull()) {
        return 1;
    }
    // A null condition puts any text above it. Any other kind that is not text puts the text
    // below.
    return c.isText() ? compareStoredTexts(v, c.asText()) : -1;
}

int compareValues(const Value& v, const Value& c) {
    if (v.isText()) {
        return compareTextWith(v.asText(), c);
    }
    if (v.isNull() || c.isNull()) {
        // Both null gives 0, a null v gives -1, and a null c gives 1.
        return v.isNull() ? (c.isNull() ? 0 : -1) : 1;
    }
    if (isNumeric(v) && isNumeric(c)) {
        // A small integer is widened to double, so 3 against 2.5 gives 1.
        return threeWay(numericOf(v), numericOf(c));
    }
    if (v.isDate() && c.isDate()) {
        return threeWay(v.asDate(), c.asDate());
    }
    // A mismatch gives -1 in both directions: a number against a date and a date against a number
    // both count as below.
    return -1;
}

namespace {

// Example: "abc" against "a%c". The "a" matches. The "%" records starP=1 and starT=1. "c" fails on
// "b", so the match restarts one character later and "c" matches "c". The pattern is used up, so
// the test matches.
template <typename Text>
bool likeMatchesIn(Text text, Text pattern) {
    // Greedy matching that goes back to the last "%" on a mismatch; linear in practice.
    using Size = decltype(text.size());
    Size t = 0;
    Size p = 0;
    Size starP = 0;
    bool star = false;
    Size starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            star = true;
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star) {
            // On a mismatch after a "%", that "%" absorbs one more text character and matching
            // resumes just after it.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing "%" marks match the empty remainder. An empty text therefore matches only a pattern
    // made entirely of "%".
    while (p < pattern.size() && pattern[p] == u'%') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool likeMatches(QStringView text, QStringView pattern) {
    return likeMatchesIn(text, pattern);
}

bool likeMatches(std::string_view text, std::string_view pattern) {
    return likeMatchesIn(text, pattern);
}

}  // namespace clavix
