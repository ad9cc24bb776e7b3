/*
 * Finds a session file's full name the way a load would, through a throwaway data folder and disk
 * table, then opens only that file's header to read its record count and first record without
 * loading the table. readSessionHeadline builds on sessionFilePath so that its failure messages
 * name the file exactly as a load's would.
 */
#include "SessionHeadline.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "DataFolder.h"
#include "DbfFile.h"
#include "DiskTable.h"
#include "FieldReader.h"
#include "HostPath.h"

namespace clavix {

std::string sessionFilePath(const std::string& locationFolder, const std::string& fileName) {
    DataFolder folder("dbTovan");
    folder.setDataPath(locationFolder);
    // A table with no declared fields, built only to ask for the file name it would open.
    const DiskTable table("tblBTN", folder, fileName, {}, false);
    return table.fullFileName();
}

SessionHeadline readSessionHeadline(const std::string& locationFolder,
                                    const std::string& fileName) {
    const std::string fullName = sessionFilePath(locationFolder, fileName);
    const std::filesystem::path path = existingTableFile(fullName);
    std::optional<DbfFile> file;
    try {
        // Every record counted as data: only the header is read, never the records after it.
        file = DbfFile::open(path, std::numeric_limits<std::uint32_t>::max());
    } catch (const DbfFormatError&) {
        // A malformed header is raised as DbError, the type memberOf in SessionSet.cpp catches, so
        // one bad file becomes a headline error rather than a stopped choice.
        throw DbError("Unable to open table: " + hostPathText(fullName));
    }
    if (!file) {
        throw unableToOpenTable(fullName, path);
    }
    SessionHeadline headline;
    std::vector<char> first;
    // If the first record cannot be read whole, or is all NUL bytes, the headline keeps its
    // defaults: count 0 and no date, which chooseSessionSet treats as an empty session.
    if (file->readRecords(0, 1, first) != 1 ||
        std::all_of(first.begin(), first.end(), [](char c) { return c == '\0'; })) {
        return headline;
    }
    headline.recordCount = file->recordCount();
    const int dateField = file->fieldIndex("BTN_DATE");
    if (dateField >= 0) {
        const DbfFieldDescriptor& field = file->fields()[static_cast<std::size_t>(dateField)];
        // The date is read only when the field is a Date lying wholly inside the bytes read; for
        // example, offset 1 and width 8 need at least 9 bytes.
        if (field.kind == FieldKind::Date &&
            field.offset + static_cast<std::size_t>(field.width) <= first.size()) {
            const StoredDate stored = readDate(std::string_view(
                first.data() + field.offset, static_cast<std::size_t>(field.width)));
            if (stored.state == DateState::Valid) {
                headline.tradingDate = stored.date;
            }
        }
    }
    return headline;
}

}  // namespace clavix
