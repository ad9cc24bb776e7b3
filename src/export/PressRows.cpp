/*
 * Builds the database's view of a read session table: each field of the session log schema is
 * found in the table by name and its column kept by pointer. Every text column's pool of distinct
 * texts is converted to UTF-8 once, indexed by text code. Dates are formatted only when asked for,
 * and each day's text is cached per field.
 */
#include "PressRows.h"

#include <cctype>
#include <cstdio>

#include "Cp1252.h"
#include "DbError.h"
#include "SessionLogSchema.h"

namespace clavix {

std::size_t pressFieldCount() {
    return sessionLogSchema.size();
}

std::string pressColumnName(std::size_t field) {
    std::string name(sessionLogSchema[field].name);
    for (char& c : name) {
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string isoDateText(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

PressRows::PressRows(const WorkingTable& table)
    : rowCount_(table.RecordCount()),
      utf8Texts_(sessionLogSchema.size()),
      isoDates_(sessionLogSchema.size()) {
    for (std::size_t field = 0; field < sessionLogSchema.size(); ++field) {
        const int index = table.fieldIndex(sessionLogSchema[field].name);
        // A negative index means the table has no field of that name.
        if (index < 0) {
            throw DbError("The session table has no field " +
                          std::string(sessionLogSchema[field].name) + ".");
        }
        const Column& column = table.column(index);
        columns_.push_back(&column);
        if (column.kind() == FieldKind::String) {
            const TextPool& pool = column.pool();
            utf8Texts_[field].reserve(pool.size());
            // Codes run from 0 to the pool's size minus one, so text() can index utf8Texts_
            // directly by a row's text code.
            for (std::uint32_t code = 0; code < pool.size(); ++code) {
                utf8Texts_[field].push_back(cp1252ToUtf8(pool.at(code)));
            }
        }
    }
}

std::string_view PressRows::isoDate(std::size_t field, std::size_t row) const {
    const Date date = columns_[field]->date(row);
    // Each day's text is kept in a std::map node, which later emplaces leave in place, so a
    // returned view stays valid while other days are added.
    std::map<std::int32_t, std::string>& texts = isoDates_[field];
    auto found = texts.find(date.dayNumber());
    if (found == texts.end()) {
        found = texts.emplace(date.dayNumber(), isoDateText(date)).first;
    }
    return found->second;
}

}  // namespace clavix
