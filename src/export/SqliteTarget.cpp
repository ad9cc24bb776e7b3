#include "SqliteTarget.h"

#include <sqlite3.h>

#include <filesystem>

#include "DbError.h"
#include "ExportSchema.h"
#include "FileAccess.h"
#include "HostPath.h"

namespace clavix {

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Identities are unsigned 64-bit numbers; SQLite stores signed ones, bit for bit.
sqlite3_int64 asStored(std::uint64_t value) {
    return static_cast<sqlite3_int64>(value);
}

// Rows go in by blocks of this many, one statement each: a statement's run costs as much again
// as a row's values.
constexpr std::size_t kRowsPerInsert = 256;

// The location and session are ?1 and ?2 of every row; each row's own values follow.
int firstOwnParameter(std::size_t rowInBlock) {
    return 3 + static_cast<int>(rowInBlock * (pressFieldCount() + 1));
}

// The row's record number and fields from the parameter first on. Texts and dates stay in
// rows until the statement has run: bound in place.
void bindRow(sqlite3_stmt* insert, int first, const PressRows& rows, std::size_t row) {
    sqlite3_bind_int64(insert, first, static_cast<sqlite3_int64>(row) + 1);
    for (std::size_t field = 0; field < pressFieldCount(); ++field) {
        const int place = first + 1 + static_cast<int>(field);
        if (rows.isNull(field, row)) {
            sqlite3_bind_null(insert, place);
            continue;
        }
        switch (rows.kind(field)) {
            case FieldKind::SmallInt:
                sqlite3_bind_int(insert, place, rows.smallInt(field, row));
                break;
            case FieldKind::Float:
                sqlite3_bind_double(insert, place, rows.number(field, row));
                break;
            case FieldKind::Date: {
                const std::string_view date = rows.isoDate(field, row);
                sqlite3_bind_text(insert, place, date.data(), static_cast<int>(date.size()),
                                  SQLITE_STATIC);
                break;
            }
            case FieldKind::String: {
                const std::string_view text = rows.text(field, row);
                sqlite3_bind_text(insert, place, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
                break;
            }
            default:
                sqlite3_bind_null(insert, place);
                break;
        }
    }
}

}  // namespace

struct SqliteTarget::Statements {
    Statement deletePresses;
    Statement insertPress;
    Statement insertPresses;  // kRowsPerInsert rows
    Statement recordSession;
};

SqliteTarget::SqliteTarget(std::string fileName, bool readOnly) : fileName_(std::move(fileName)) {
    const std::filesystem::path path = pathFromUtf8(fileName_);
    std::error_code error;
    if (readOnly && !std::filesystem::exists(path, error)) {
        return;
    }
    // One thread uses the connection: SQLite need not lock it on every call.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(fileName_.c_str(), &opened, flags, nullptr);
    // A failed open still gives a handle, which holds the reason.
    db_.reset(opened);
    if (status != SQLITE_OK) {
        fail();
    }
    // Another writer (a second export) waits for the lock rather than failing at once.
    sqlite3_busy_timeout(db_.get(), 10000);
    if (!readOnly) {
        // Write-ahead logging: a transaction is whole or absent after a kill, and commits cost
        // one append. NORMAL keeps that; only a power cut may lose the last sessions, which the
        // next run exports again. A log of up to 128 MB between checkpoints: fewer of them, and
        // the pages several sessions touch are copied into the file once.
        execute(
            "PRAGMA page_size=16384; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
            "PRAGMA cache_size=-32768; PRAGMA wal_autocheckpoint=8192;");
        execute("BEGIN IMMEDIATE");
        execute(kSqliteSchema);
        execute(
            "INSERT INTO export_schema (version) SELECT 1 WHERE NOT EXISTS "
            "(SELECT 1 FROM export_schema)");
    }
    if (hasTable("export_schema")) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "SELECT version FROM export_schema", -1, &raw, nullptr) !=
            SQLITE_OK) {
            fail();
        }
        const Statement version(raw);
        while (sqlite3_step(version.get()) == SQLITE_ROW) {
            if (sqlite3_column_int(version.get(), 0) != kExportSchemaVersion) {
                throw DbError("The SQLite database " + description() +
                              " holds export tables of version " +
                              std::to_string(sqlite3_column_int(version.get(), 0)) +
                              "; this clavix-dbf writes version " +
                              std::to_string(kExportSchemaVersion) + ".");
            }
        }
    }
    if (!readOnly) {
        execute("COMMIT");
    }
}

SqliteTarget::~SqliteTarget() {
    statements_.reset();
}

// An open transaction (an error left it) is rolled back by the close.
void SqliteTarget::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::string SqliteTarget::description() const {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a literal + temporary.
    std::string text(1, '"');
    text += escapedControls(fileName_);
    text += '"';
    return text;
}

void SqliteTarget::fail() const {
    const std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    throw DbError("Cannot write to the SQLite database " + description() + ": " + reason + ".");
}

void SqliteTarget::execute(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail();
    }
}

bool SqliteTarget::hasTable(const char* name) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1",
                           -1, &raw, nullptr) != SQLITE_OK) {
        fail();
    }
    const Statement query(raw);
    sqlite3_bind_text(query.get(), 1, name, -1, SQLITE_STATIC);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

std::map<SessionKey, SessionFacts> SqliteTarget::storedSessions() {
    std::map<SessionKey, SessionFacts> stored;
    if (!db_ || !hasTable("sessions")) {
        return stored;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(),
                           "SELECT location, session, file_device, file_index, file_size, records "
                           "FROM sessions",
                           -1, &raw, nullptr) != SQLITE_OK) {
        fail();
    }
    const Statement query(raw);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto* location = sqlite3_column_text(query.get(), 0);
        const auto column = [&](int index) {
            return static_cast<std::uint64_t>(sqlite3_column_int64(query.get(), index));
        };
        stored[{location != nullptr ? reinterpret_cast<const char*>(location) : "",
                sqlite3_column_int(query.get(), 1)}] = {column(2), column(3), column(4), column(5)};
    }
    if (step != SQLITE_DONE) {
        fail();
    }
    return stored;
}

void SqliteTarget::writeSession(const ExportedSession& session, const PressRows& rows) {
    if (!statements_) {
        const auto prepare = [this](const std::string& sql) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(db_.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw,
                                   nullptr) != SQLITE_OK) {
                fail();
            }
            return Statement(raw);
        };
        std::string columns = "location, session, record";
        for (std::size_t field = 0; field < pressFieldCount(); ++field) {
            columns += ", ";
            columns += pressColumnName(field);
        }
        // Row r takes the numbers from firstOwnParameter(r): its record, then its fields.
        const auto valuesOf = [](std::size_t rowCount) {
            std::string values;
            for (std::size_t row = 0; row < rowCount; ++row) {
                values += row == 0 ? "(?1, ?2" : ", (?1, ?2";
                for (std::size_t column = 0; column <= pressFieldCount(); ++column) {
                    values += ", ?";
                    values += std::to_string(firstOwnParameter(row) + static_cast<int>(column));
                }
                values += ')';
            }
            return values;
        };
        const std::string insert = "INSERT INTO presses (" + columns + ") VALUES ";
        statements_ = std::make_unique<Statements>(Statements{
            prepare("DELETE FROM presses WHERE location = ?1 AND session = ?2"),
            prepare(insert + valuesOf(1)), prepare(insert + valuesOf(kRowsPerInsert)),
            prepare("INSERT OR REPLACE INTO sessions (location, session, file_name, "
                    "trading_date, records, file_size, file_device, file_index, exported_at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                    "strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))")});
    }
    const auto run = [this](sqlite3_stmt* statement) {
        const int step = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (step != SQLITE_DONE) {
            fail();
        }
    };
    const auto bindKey = [&](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 1, session.key.location.data(),
                          static_cast<int>(session.key.location.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, session.key.number);
    };
    execute("BEGIN IMMEDIATE");
    try {
        sqlite3_stmt* erase = statements_->deletePresses.get();
        bindKey(erase);
        run(erase);

        sqlite3_stmt* block = statements_->insertPresses.get();
        bindKey(block);
        std::size_t row = 0;
        for (; row + kRowsPerInsert <= rows.size(); row += kRowsPerInsert) {
            for (std::size_t inBlock = 0; inBlock < kRowsPerInsert; ++inBlock) {
                bindRow(block, firstOwnParameter(inBlock), rows, row + inBlock);
            }
            run(block);
        }
        sqlite3_stmt* single = statements_->insertPress.get();
        bindKey(single);
        for (; row < rows.size(); ++row) {
            bindRow(single, firstOwnParameter(0), rows, row);
            run(single);
        }

        sqlite3_stmt* record = statements_->recordSession.get();
        bindKey(record);
        sqlite3_bind_text(record, 3, session.fileName.data(),
                          static_cast<int>(session.fileName.size()), SQLITE_STATIC);
        const std::string date =
            session.tradingDate ? isoDateText(*session.tradingDate) : std::string();
        if (session.tradingDate) {
            sqlite3_bind_text(record, 4, date.data(), static_cast<int>(date.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(record, 4);
        }
        sqlite3_bind_int64(record, 5, asStored(session.facts.records));
        sqlite3_bind_int64(record, 6, asStored(session.facts.size));
        sqlite3_bind_int64(record, 7, asStored(session.facts.device));
        sqlite3_bind_int64(record, 8, asStored(session.facts.index));
        run(record);
        execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace clavix
