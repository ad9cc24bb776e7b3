#pragma once

#include <stdexcept>
#include <string>

namespace clavix {

// A failure of the table layer, carrying the exact message that the user is shown.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace clavix
