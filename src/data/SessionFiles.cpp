/*
 * Finds and lists session files. findSessionFiles splits the location plus kSessionPattern into a
 * folder and a name pattern, lists the folder, keeps the names matchesWildcard accepts, and sorts
 * them without regard to case. listSessions hands each name that is not skipped to its callback,
 * together with the number sessionNumber reads from the name. A folder that is absent yields no
 * names; one that cannot be listed throws DbError.
 */
#include "SessionFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "DbError.h"
#include "HostPath.h"
#include "TextRules.h"

namespace clavix {

namespace {

[[noreturn]] void failToList(const std::string& folderText, const std::error_code& error) {
    const std::string folder =
        folderText.empty() ? utf8Text(std::filesystem::current_path()) : folderText;
    throw DbError("Cannot list the folder " + folder + ": " + error.message());
}

// A folder that is not there holds no session file, as a search in it finds none; one that is
// there but cannot be read is a failure, or it would look like a store without sessions.
void failUnlessAbsent(const std::string& folderText, const std::error_code& error) {
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
        failToList(folderText, error);
    }
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    // matches[j]: the pattern read so far matches the first j characters of the name.
    // A folder is matched name by name: two rows for the whole pattern, not one a character.
    std::vector<char> matches(name.size() + 1, 0);
    std::vector<char> next(name.size() + 1, 0);
    matches[0] = 1;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        const char wanted = pattern[p];
        std::fill(next.begin(), next.end(), 0);
        // A star carries a match forward to every later position, so it takes any run of
        // characters, dots included.
        if (wanted == '*') {
            bool any = false;
            for (std::size_t j = 0; j <= name.size(); ++j) {
                any = any || matches[j];
                next[j] = static_cast<char>(any);
            }
        } else if (wanted == '?') {
            std::size_t after = p;
            while (after < pattern.size() && pattern[after] == '?') {
                ++after;
            }
            // A run of '?' never matches a dot. It may also match nothing when it ends the pattern
            // or comes before a dot, so A?.DBF matches both A.DBF and AB.DBF.
            const bool mayBeNone = after == pattern.size() || pattern[after] == '.';
            for (std::size_t j = 0; j <= name.size(); ++j) {
                if (!matches[j]) {
                    continue;
                }
                if (mayBeNone) {
                    next[j] = 1;
                }
                if (j < name.size() && name[j] != '.') {
                    next[j + 1] = 1;
                }
            }
        } else {
            // Any other character matches one equal character, with ASCII case ignored.
            for (std::size_t j = 0; j < name.size(); ++j) {
                if (matches[j] &&
                    equalsIgnoringAsciiCase(name.substr(j, 1), pattern.substr(p, 1))) {
                    next[j + 1] = 1;
                }
            }
        }
        matches.swap(next);
    }
    return matches[name.size()] != 0;
}

std::vector<std::string> findSessionFiles(std::string_view locationFolder) {
    const std::string pattern = std::string(locationFolder) + std::string(kSessionPattern);
    // A colon splits too, so a drive prefix stays in the folder part. With no separator, the
    // current folder is listed.
    const auto split = pattern.find_last_of("\\/:");
    const std::string folderText = split == std::string::npos ? "" : pattern.substr(0, split + 1);
    const std::string namePattern =
        split == std::string::npos ? pattern : pattern.substr(split + 1);

    std::vector<std::string> names;
    std::error_code error;
    const auto folder = folderText.empty() ? std::optional<std::filesystem::path>(".")
                                           : resolveIgnoringCase(toHostPath(folderText));
    // When the folder cannot be resolved, status on the path as given supplies the error. An
    // absent folder gives no names, any other error throws, and no error also gives no names.
    if (!folder) {
        (void)std::filesystem::status(toHostPath(folderText), error);
        failUnlessAbsent(folderText, error);
        return names;
    }
    std::filesystem::directory_iterator it(*folder, error);
    if (error) {
        failUnlessAbsent(folderText, error);
        return names;
    }
    // An error during listing throws, even if the folder has just vanished.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = utf8Text(it->path().filename());
        if (matchesWildcard(namePattern, name)) {
            names.push_back(std::move(name));
        }
    }
    if (error) {
        failToList(folderText, error);
    }
    // By upper-cased name, then by name; each name upper-cased once, not at every comparison.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        keyed.emplace_back(toUpperAscii(name), std::move(name));
    }
    // Ties on the upper-cased key fall back to the name's bytes, so ABC.DBF sorts before abc.dbf.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
    return names;
}

bool listSessions(std::string_view locationFolder,
                  const std::function<void(const SessionEntry&)>& addEntry) {
    const std::vector<std::string> names = findSessionFiles(locationFolder);
    for (const std::string& name : names) {
        if (!isSkippedSessionFile(name)) {
            addEntry({std::to_string(sessionNumber(name)), name});
        }
    }
    // Returns true when any file matched, even if every one was skipped.
    return !names.empty();
}

bool isSkippedSessionFile(std::string_view fileName) {
    // The comparison is exact, case included, although the search ignores case.
    return fileName == "BTN.DBF" || fileName == "BTN00000.DBF";
}

int sessionNumber(std::string_view fileName) {
    // Reads the five characters from the fourth on, 00012 for BTN00012.DBF. A name of three
    // characters or fewer gives an empty text.
    return integerFromText(fileName.size() > 3 ? fileName.substr(3, 5) : std::string_view());
}

}  // namespace clavix
