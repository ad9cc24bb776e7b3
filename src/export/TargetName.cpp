/*
 * Turns a target text into an export target. isTargetName checks the text's shape. openTarget
 * checks it again and picks the SQLite, PostgreSQL or CSV target by prefix, handing that target
 * the text after the prefix.
 */
#include "TargetName.h"

#include "CsvTarget.h"
#include "DbError.h"
#include "PostgresTarget.h"
#include "SqliteTarget.h"

namespace clavix {

namespace {

constexpr std::string_view kSqlite = "sqlite:";
constexpr std::string_view kPostgres = "postgresql:";

}  // namespace

bool isTargetName(const std::string& text) {
    // A prefix alone names no target: "sqlite:" fails and "sqlite:a.db" passes. Only the exact
    // text "csv:-" names the CSV target.
    return (text.starts_with(kSqlite) && text.size() > kSqlite.size()) ||
           (text.starts_with(kPostgres) && text.size() > kPostgres.size()) || text == "csv:-";
}

std::unique_ptr<ExportTarget> openTarget(const std::string& text, bool readOnly,
                                         std::ostream& out) {
    if (!isTargetName(text)) {
        throw DbError("The export target must be sqlite:FILE, postgresql:CONNINFO or csv:-.");
    }
    if (text.starts_with(kSqlite)) {
        return std::make_unique<SqliteTarget>(text.substr(kSqlite.size()), readOnly);
    }
    if (text.starts_with(kPostgres)) {
        const std::string rest = text.substr(kPostgres.size());
        // "postgresql://host/db" is a URI as libpq takes it, the scheme included.
        return std::make_unique<PostgresTarget>(rest.starts_with("//") ? text : rest, readOnly);
    }
    return std::make_unique<CsvTarget>(out);
}

}  // namespace clavix
