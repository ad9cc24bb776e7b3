/*
 * Converts Windows-style path texts into host paths, converts paths and UTF-8 text into each other
 * through u8string, and finds an existing entry whose components differ from a given path only in
 * ASCII letter case.
 */
#include "HostPath.h"

#include <algorithm>
#include <system_error>

#include "Cp1252.h"
#include "TextRules.h"

namespace clavix {

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::filesystem::path toHostPath(std::string_view pathText) {
    // Folder texts from the location list are Windows-1252; names found on this host's disk
    // are already UTF-8 and stay as they are.
    std::string text = isValidUtf8(pathText) ? std::string(pathText) : cp1252ToUtf8(pathText);
#ifndef _WIN32
    // Off Windows, ".\A\B.DBF" becomes "./A/B.DBF"; on Windows the text is left as it is, since
    // there both characters separate.
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
#endif
    return pathFromUtf8(text);
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::filesystem::path> resolveIgnoringCase(const std::filesystem::path& path) {
    std::error_code error;
    // The exact path is tried first, so a path that already matches costs a single lookup.
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    std::filesystem::path resolved;
    for (const auto& part : path) {
        std::filesystem::path candidate = resolved / part;
        if (resolved.empty()) {
            // The first component, such as a root "/" or a relative name, starts the path on its
            // own.
            candidate = part;
        }
        if (!std::filesystem::exists(candidate, error)) {
            // A relative first component is looked for in the current folder.
            const std::filesystem::path folder = resolved.empty() ? "." : resolved;
            bool found = false;
            const std::string wanted = utf8Text(part);
            for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error)) {
                const std::filesystem::path name = it->path().filename();
                // Only ASCII letters are folded, so names that differ in the case of an accented
                // letter do not match.
                if (equalsIgnoringAsciiCase(utf8Text(name), wanted)) {
                    candidate = resolved.empty() ? name : resolved / name;
                    found = true;
                    break;
                }
            }
            if (!found) {
                return std::nullopt;
            }
        }
        // This also runs when the component existed as given, so later components are looked up
        // under the corrected folder.
        resolved = candidate;
    }
    return resolved;
}

std::string hostPathText(std::string pathText) {
#ifndef _WIN32
    std::replace(pathText.begin(), pathText.end(), '\\', '/');
#endif
    return pathText;
}

}  // namespace clavix
