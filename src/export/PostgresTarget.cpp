/*
 * Exports sessions into PostgreSQL through libpq. The constructor connects, creates the tables and
 * version row in one transaction unless read-only, and refuses a database of another schema
 * version. storedSessions reads back what earlier runs recorded. writeSession replaces one session
 * in a single transaction: it deletes the old presses, streams the new rows with a binary COPY,
 * upserts the session's record and commits. On any exception it ends an open COPY and rolls back.
 * Every libpq failure goes through fail, which throws DbError with a one-line message and the
 * password masked.
 */
#include "PostgresTarget.h"

#include <libpq-fe.h>

#include <bit>
#include <memory>
#include <string_view>
#include <type_traits>

#include "Date.h"
#include "DbError.h"
#include "ExportSchema.h"
#include "FileAccess.h"

namespace clavix {

namespace {

// Result frees a PGresult with PQclear when it leaves scope, so each early throw through fail
// still releases it.
struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

struct OptionsCloser {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// Returns the password given in the connection string, or an empty string when there is none or
// the string cannot be parsed; fail uses it to mask libpq's messages.
std::string passwordOf(const std::string& conninfo) {
    const std::unique_ptr<PQconninfoOption, OptionsCloser> options(
        PQconninfoParse(conninfo.c_str(), nullptr));
    if (!options) {
        return {};
    }
    // libpq ends the options array with an entry whose keyword is null.
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr) {
            return option->val;
        }
    }
    return {};
}

// COPY's binary format: every number in network byte order.
template <typename Integer>
void appendBigEndian(std::string& data, Integer value) {
    // Casting to unsigned makes the right shifts logical, so the bytes go out most significant
    // first: int32 258 gives 00 00 01 02, and -1 gives FF FF FF FF.
    const auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
    for (int shift = 8 * static_cast<int>(sizeof bits) - 8; shift >= 0; shift -= 8) {
        data += static_cast<char>((bits >> shift) & 0xFFu);
    }
}

// A field: its length, then its bytes.
void appendBinaryText(std::string& data, std::string_view text) {
    appendBigEndian(data, static_cast<std::int32_t>(text.size()));
    data += text;
}

template <typename Number>
void appendBinaryNumber(std::string& data, Number value) {
    // A number field's length is its size in bytes: 2 for an int16, 4 for an int32 or a day count,
    // and 8 for a bit-cast double.
    appendBigEndian(data, static_cast<std::int32_t>(sizeof value));
    appendBigEndian(data, value);
}

// A field length of -1 marks a NULL in binary COPY, and no bytes follow.
constexpr std::int32_t kNullField = -1;

// PostgreSQL's dates count days from 2000-01-01.
std::int32_t postgresDay(Date date) {
    // The epoch's day number is computed once; a later date gives a positive count and an earlier
    // one a negative count.
    static const std::int32_t epoch = Date::fromYmd(2000, 1, 1).dayNumber();
    return date.dayNumber() - epoch;
}

}  // namespace

// Lists every option the string sets as keyword=value, with the password shown as **** and other
// values passed through escapedControls. A string libpq cannot parse gives a fixed text instead.
std::string maskedConnInfo(const std::string& conninfo) {
    const std::unique_ptr<PQconninfoOption, OptionsCloser> options(
        PQconninfoParse(conninfo.c_str(), nullptr));
    if (!options) {
        return "(a connection string libpq cannot read)";
    }
    std::string shown;
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val == nullptr) {
            continue;
        }
        if (!shown.empty()) {
            shown += ' ';
        }
        shown += option->keyword;
        shown += '=';
        shown +=
            std::string_view(option->keyword) == "password" ? "****" : escapedControls(option->val);
    }
    return "\"" + shown + "\"";
}

// description_ and password_ are set before anything can fail, because fail uses both.
PostgresTarget::PostgresTarget(const std::string& conninfo, bool readOnly)
    : description_(maskedConnInfo(conninfo)), password_(passwordOf(conninfo)) {
    // The parse is checked before connecting, so an unreadable string gets its own message rather
    // than a connection error.
    if (!std::unique_ptr<PQconninfoOption, OptionsCloser>(
            PQconninfoParse(conninfo.c_str(), nullptr))) {
        throw DbError("Cannot read the PostgreSQL connection string.");
    }
    connection_.reset(PQconnectdb(conninfo.c_str()));
    // A null connection reaches fail, which reports it as out of memory.
    if (!connection_ || PQstatus(connection_.get()) != CONNECTION_OK) {
        fail("connect to");
    }
    if (PQsetClientEncoding(connection_.get(), "UTF8") != 0) {
        fail("set the client encoding of");
    }
    // Hides notices such as those CREATE TABLE IF NOT EXISTS raises for tables already present.
    execute("SET client_min_messages = warning");
    // A commit does not wait for the server's log to reach the disk: a session is still whole
    // or absent, and only a crash of the server's machine may lose the last ones committed,
    // which the next run exports again.
    execute("SET synchronous_commit = off");

    // The version check below runs inside this transaction. A mismatch throws before COMMIT, and
    // closing the connection then rolls back anything created.
    if (!readOnly) {
        execute("BEGIN");
        execute(kPostgresSchema);
        execute(
            "INSERT INTO export_schema (version) SELECT 1 WHERE NOT EXISTS "
            "(SELECT 1 FROM export_schema)");
    }
    // A read-only connection may find no tables at all, and then nothing is checked. Otherwise
    // every row must hold kExportSchemaVersion, and an empty table passes.
    if (hasTable("export_schema")) {
        const Result version(PQexec(connection_.get(), "SELECT version FROM export_schema"));
        if (PQresultStatus(version.get()) != PGRES_TUPLES_OK) {
            fail("read");
        }
        for (int row = 0; row < PQntuples(version.get()); ++row) {
            const std::string found = PQgetvalue(version.get(), row, 0);
            if (found != std::to_string(kExportSchemaVersion)) {
                throw DbError("The PostgreSQL database " + description_ +
                              " holds export tables of version " + found +
                              "; this clavix-dbf writes version " +
                              std::to_string(kExportSchemaVersion) + ".");
            }
        }
    }
    if (!readOnly) {
        execute("COMMIT");
    }
}

// An open transaction ends with the connection, rolled back.
void PostgresTarget::Closer::operator()(pg_conn* connection) const {
    PQfinish(connection);
}

// Always throws. Runs of blanks, tabs and line breaks collapse to one space and a trailing space
// is dropped, so "could not connect\n\tIs the server running?" becomes "could not connect Is the
// server running?".
void PostgresTarget::fail(const std::string& doing) const {
    std::string reason = connection_ ? PQerrorMessage(connection_.get()) : "out of memory";
    // libpq's messages run over lines ("...\n\tIs the server running ...?"): one line here.
    std::string line;
    for (const char c : reason) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    reason = std::move(line);
    // libpq names what it was given in some messages; a password never reaches the screen.
    if (password_.size() > 0) {
        for (std::size_t at = reason.find(password_); at != std::string::npos;
             at = reason.find(password_, at)) {
            reason.replace(at, password_.size(), "****");
        }
    }
    throw DbError("Cannot " + doing + " the PostgreSQL database " + description_ + ": " +
                  escapedControls(reason));
}

// Accepts both command and row results, since SET, BEGIN and the schema script return either;
// anything else throws.
void PostgresTarget::execute(const char* sql) {
    const Result result(PQexec(connection_.get(), sql));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail("write to");
    }
}

// to_regclass yields null for a missing table instead of an error; the name goes in as a
// parameter, and the text-format boolean comes back as "t" or "f".
bool PostgresTarget::hasTable(const char* name) {
    const char* values[] = {name};
    const Result result(PQexecParams(connection_.get(), "SELECT to_regclass($1) IS NOT NULL", 1,
                                     nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        fail("read");
    }
    return std::string_view(PQgetvalue(result.get(), 0, 0)) == "t";
}

// Without a sessions table, which a read-only run on a fresh database can meet, the map is empty
// and every session counts as new.
std::map<SessionKey, SessionFacts> PostgresTarget::storedSessions() {
    std::map<SessionKey, SessionFacts> stored;
    if (!hasTable("sessions")) {
        return stored;
    }
    const Result result(PQexec(connection_.get(),
                               "SELECT location, session, file_device, file_index, file_size, "
                               "records FROM sessions"));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        fail("read");
    }
    const auto number = [&](int row, int column) {
        // The bigint read back is cast to uint64, which reverses asStored: a value above 2^63 that
        // was stored as negative returns as the same uint64.
        return static_cast<std::uint64_t>(std::stoll(PQgetvalue(result.get(), row, column)));
    };
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        stored[{PQgetvalue(result.get(), row, 0), std::stoi(PQgetvalue(result.get(), row, 1))}] = {
            number(row, 2), number(row, 3), number(row, 4), number(row, 5)};
    }
    return stored;
}

// Any exception, from fail or elsewhere, leaves the server with no part of the session.
void PostgresTarget::writeSession(const ExportedSession& session, const PressRows& rows) {
    try {
        sendSession(session, rows);
    } catch (...) {
        // Ends a COPY still open, then the transaction, so that nothing of the session stays.
        if (PQtransactionStatus(connection_.get()) == PQTRANS_ACTIVE) {
            PQputCopyEnd(connection_.get(), "export stopped");
            while (const Result result{PQgetResult(connection_.get())}) {
            }
        }
        // The rollback's result is ignored; the original exception is what the caller sees.
        const Result rolledBack(PQexec(connection_.get(), "ROLLBACK"));
        throw;
    }
}

// Runs BEGIN, the delete, the COPY, the upsert and COMMIT in that order, all in one transaction,
// so readers see either the old session or the new one.
void PostgresTarget::sendSession(const ExportedSession& session, const PressRows& rows) {
    const std::string number = std::to_string(session.key.number);
    execute("BEGIN");
    {
        const char* values[] = {session.key.location.c_str(), number.c_str()};
        const Result result(PQexecParams(connection_.get(),
                                         "DELETE FROM presses WHERE location = $1 AND session = $2",
                                         2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            fail("write to");
        }
    }
    {
        std::string columns = "location, session, record";
        for (std::size_t field = 0; field < pressFieldCount(); ++field) {
            columns += ", ";
            columns += pressColumnName(field);
        }
        // Binary: the server parses no numbers or dates, and the client formats none.
        const std::string copy = "COPY presses (" + columns + ") FROM STDIN WITH (FORMAT binary)";
        const Result started(PQexec(connection_.get(), copy.c_str()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
            fail("write to");
        }
    }
    // The 11-byte binary COPY signature ends in a NUL byte, so the length is given explicitly;
    // built from the literal alone, the string would stop before that byte.
    std::string block("PGCOPY\n\377\r\n\0", 11);
    appendBigEndian(block, std::int32_t{0});  // flags
    appendBigEndian(block, std::int32_t{0});  // header extension length
    const auto send = [&] {
        if (PQputCopyData(connection_.get(), block.data(), static_cast<int>(block.size())) != 1) {
            fail("write to");
        }
        block.clear();
    };
    // Each row carries location, session and record, then one field per press column; the count is
    // an int16.
    const auto fieldCount = static_cast<std::int16_t>(3 + pressFieldCount());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        appendBigEndian(block, fieldCount);
        appendBinaryText(block, session.key.location);
        appendBinaryNumber(block, std::int32_t{session.key.number});
        appendBinaryNumber(block, static_cast<std::int32_t>(row + 1));
        for (std::size_t field = 0; field < pressFieldCount(); ++field) {
            if (rows.isNull(field, row)) {
                appendBigEndian(block, kNullField);
                continue;
            }
            switch (rows.kind(field)) {
                case FieldKind::SmallInt:
                    appendBinaryNumber(block, rows.smallInt(field, row));
                    break;
                case FieldKind::Float:
                    // bit_cast sends the double's IEEE bits as they are, and appendBigEndian puts
                    // them in network order, which is float8's binary form.
                    appendBinaryNumber(block, std::bit_cast<std::int64_t>(rows.number(field, row)));
                    break;
                case FieldKind::Date:
                    appendBinaryNumber(block, postgresDay(rows.date(field, row)));
                    break;
                case FieldKind::String:
                    appendBinaryText(block, rows.text(field, row));
                    break;
                default:
                    appendBigEndian(block, kNullField);
                    break;
            }
        }
        // Rows are sent in blocks of 256 KiB or more, which keeps memory bounded for long
        // sessions.
        if (block.size() > (1u << 18)) {
            send();
        }
    }
    // The trailer is a field count of -1.
    appendBigEndian(block, std::int16_t{-1});  // the end of the rows
    send();
    if (PQputCopyEnd(connection_.get(), nullptr) != 1) {
        fail("write to");
    }
    // Every result after PQputCopyEnd must be a command success; the loop ends when libpq returns
    // null.
    for (Result result(PQgetResult(connection_.get())); result;
         result.reset(PQgetResult(connection_.get()))) {
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            fail("write to");
        }
    }
    // A session without a trading date passes a null parameter, which the server stores as NULL.
    const std::string date = session.tradingDate ? isoDateText(*session.tradingDate) : "";
    const std::string records = std::to_string(session.facts.records);
    // bigint is signed, so the uint64 facts are reinterpreted: 2^64−1 is stored as -1.
    const auto asStored = [](std::uint64_t value) {
        return std::to_string(static_cast<std::int64_t>(value));
    };
    const std::string size = asStored(session.facts.size);
    const std::string device = asStored(session.facts.device);
    const std::string index = asStored(session.facts.index);
    const char* values[] = {session.key.location.c_str(),
                            number.c_str(),
                            session.fileName.c_str(),
                            session.tradingDate ? date.c_str() : nullptr,
                            records.c_str(),
                            size.c_str(),
                            device.c_str(),
                            index.c_str()};
    // An existing session's record is overwritten. exported_at takes now(), the start time of this
    // transaction.
    const Result recorded(PQexecParams(
        connection_.get(),
        "INSERT INTO sessions (location, session, file_name, trading_date, records, file_size, "
        "file_device, file_index, exported_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, now()) "
        "ON CONFLICT (location, session) DO UPDATE SET file_name = EXCLUDED.file_name, "
        "trading_date = EXCLUDED.trading_date, records = EXCLUDED.records, "
        "file_size = EXCLUDED.file_size, file_device = EXCLUDED.file_device, "
        "file_index = EXCLUDED.file_index, exported_at = EXCLUDED.exported_at",
        8, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(recorded.get()) != PGRES_COMMAND_OK) {
        fail("write to");
    }
    // Only this commit makes the delete, the rows and the record visible together.
    execute("COMMIT");
}

}  // namespace clavix
