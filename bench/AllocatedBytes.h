#pragma once

#include <cstddef>

namespace clavix::bench {

// The bytes the program has asked malloc for (operator new and Qt's containers included)
// since it started; the difference across a call is what the call allocated.
std::size_t allocatedBytes();

}  // namespace clavix::bench
