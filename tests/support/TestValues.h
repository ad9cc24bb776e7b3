/*
 * Short helpers that build Value objects for tests; small narrows its int to 16 bits without
 * checking the range.
 */
#pragma once

#include <cstdint>

#include "Date.h"
#include "Value.h"

namespace clavix::testing {

// Values as the tests write them.
inline Value text(const char* t) {
    return Value::text(t);
}
inline Value small(int n) {
    return Value::smallInt(static_cast<std::int16_t>(n));
}
inline Value number(double n) {
    return Value::number(n);
}
inline Value day(int y, int m, int d) {
    return Value::date(Date::fromYmd(y, m, d));
}

}  // namespace clavix::testing
