#pragma once

#include <functional>
#include <string>

namespace clavix::testing {

// Runs work where file permissions apply: in a child process under the "nobody" user when the
// tests run as root (who reads any folder), in this process otherwise. Returns what work
// returned; a failure in the child comes back as a text starting with "child failed: ".
std::string runUnprivileged(const std::function<std::string()>& work);

}  // namespace clavix::testing
