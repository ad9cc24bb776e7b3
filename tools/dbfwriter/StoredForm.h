#pragma once

#include <string_view>

namespace clavix::tools {

// Allocation-free stored-form writers behind the dbf* helpers; the session generator uses them
// directly because it formats millions of records. Each writes exactly `width` bytes at `out`.
void putText(char* out, std::string_view text, int width);
void putInteger(char* out, long long value, int width);

}  // namespace clavix::tools
