#include "HostPath.h"

#include <system_error>

#include "Cp1252.h"
#include "TextRules.h"

namespace clavix {

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::filesystem::path toHostPath(std::string_view pathText) {
#ifdef _WIN32
    // Narrow paths are in the ANSI code page there, which is the stores' Windows-1252.
    return std::filesystem::path(std::string(pathText));
#else
    // Folder texts from the location list are Windows-1252; names found on this host's disk
    // are already UTF-8 and stay as they are.
    std::string text = isValidUtf8(pathText) ? std::string(pathText) : cp1252ToUtf8(pathText);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return std::filesystem::path(text);
#endif
}

std::optional<std::filesystem::path> resolveIgnoringCase(const std::filesystem::path& path) {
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
