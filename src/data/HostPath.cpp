#include "HostPath.h"

#include <system_error>

#include "TextRules.h"

namespace clavix {

bool isPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::filesystem::path toHostPath(std::string_view pathText)
{
    std::string text(pathText);
#ifndef _WIN32
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
#endif
    return std::filesystem::path(text);
}

std::optional<std::filesystem::path> resolveIgnoringCase(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    std::filesystem::path resolved;
    for (const auto& part : path) {
        std::filesystem::path candidate = resolved / part;
        if (resolved.empty()) {
            candidate = part;
        }
        if (!std::filesystem::exists(candidate, error)) {
            const std::filesystem::path folder = resolved.empty() ? "." : resolved;
            bool found = false;
            for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (equalsIgnoringAsciiCase(name, part.string())) {
                    candidate = resolved.empty() ? std::filesystem::path(name) : resolved / name;
                    found = true;
                    break;
                }
            }
            if (!found) {
                return std::nullopt;
            }
        }
        resolved = candidate;
    }
    return resolved;
}

}  // namespace clavix
