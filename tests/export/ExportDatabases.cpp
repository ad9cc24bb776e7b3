/*
 * Implements the two ExportDatabase readers the export tests use: one over an SQLite file and one
 * over a throwaway PostgreSQL database. Both return a query's rows as texts joined by "|", with
 * "NULL" for a null and shownNumber trimming a trailing ".0", so one expected row fits both
 * backends. value() narrows a result to its single row. The PostgreSQL reader creates a uniquely
 * named database through an admin connection when constructed, drops it when destroyed, and opens
 * a new connection for each query.
 */
#include "ExportDatabases.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace clavix::testing {

namespace {

// Trims ".0" only from texts longer than two characters made of digits, signs and points: "12.0"
// becomes "12" and "-3.0" becomes "-3", while ".0", "v1.0" and "1.05" stay. SQLite prints a whole
// real as "12.0"; trimmed, it reads as PostgreSQL prints a whole double.
std::string shownNumber(std::string text) {
    if (text.size() > 2 && text.ends_with(".0") &&
        text.find_first_not_of("-0123456789.") == std::string::npos) {
        text.resize(text.size() - 2);
    }
    return text;
}

class SqliteDatabase : public ExportDatabase {
public:
    explicit SqliteDatabase(std::string file) : file_(std::move(file)) {}

    std::string target() const override { return "sqlite:" + file_; }
    bool hasTable(const std::string& name) override {
        // A missing file has no tables; checking first keeps the read-only open in rows() from
        // failing on it.
        if (!std::filesystem::exists(file_)) {
            return false;
        }
        return value("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + name +
                     "'") == "1";
    }

    std::vector<std::string> rows(const std::string& sql) override {
        sqlite3* db = nullptr;
        // Opened read-only on each call, so every query sees what the tool has committed by then.
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement,
                                                                              sqlite3_finalize);
        std::vector<std::string> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0) {
                    row += '|';
                }
                const auto* text = sqlite3_column_text(statement, column);
                // sqlite3_column_text gives the text form of any column type and a null pointer
                // for a null.
                row += text == nullptr ? "NULL" : shownNumber(reinterpret_cast<const char*>(text));
            }
            result.push_back(row);
        }
        return result;
    }

private:
    std::string file_;
};

struct Connection {
    explicit Connection(const std::string& conninfo) : conn(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn) != CONNECTION_OK) {
            throw std::runtime_error(PQerrorMessage(conn));
        }
    }
    ~Connection() { PQfinish(conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::vector<std::string> rows(const std::string& sql) const {
        PGresult* result = PQexec(conn, sql.c_str());
        const std::unique_ptr<PGresult, void (*)(PGresult*)> clear(result, PQclear);
        const ExecStatusType status = PQresultStatus(result);
        // Statements without a result set, such as CREATE DATABASE, end in PGRES_COMMAND_OK, so
        // they go through this same call and yield no rows.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw std::runtime_error(PQerrorMessage(conn));
        }
        std::vector<std::string> found;
        for (int r = 0; r < PQntuples(result); ++r) {
            std::string row;
            for (int column = 0; column < PQnfields(result); ++column) {
                if (column > 0) {
                    row += '|';
                }
                row += PQgetisnull(result, r, column) != 0
                           ? "NULL"
                           : shownNumber(PQgetvalue(result, r, column));
            }
            found.push_back(row);
        }
        return found;
    }

    PGconn* conn;
};

class PostgresDatabase : public ExportDatabase {
public:
    explicit PostgresDatabase(std::string host) : host_(std::move(host)) {
        // The process id and a per-process counter keep names apart across test processes running
        // at once and across several databases in one process: the second one made by process 4321
        // is clavix_test_4321_2.
        static int created = 0;
        // Numbers only: a name that needs no quoting.
        name_ = "clavix_test_" + std::to_string(getpid()) + "_" + std::to_string(++created);
        admin().rows("CREATE DATABASE " + name_);
    }
    ~PostgresDatabase() override {
        try {
            // WITH (FORCE) ends sessions still connected so the drop does not fail on them; errors
            // are swallowed because a destructor must not throw.
            admin().rows("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The server went away: its folder goes with it.
        }
    }

    std::string target() const override {
        return "postgresql:host=" + host_ + " user=postgres dbname=" + name_;
    }
    bool hasTable(const std::string& name) override {
        // to_regclass gives null for a missing table, and PostgreSQL prints the boolean as "t" or
        // "f".
        return value("SELECT to_regclass('" + name + "') IS NOT NULL") == "t";
    }
    std::vector<std::string> rows(const std::string& sql) override {
        return Connection("host=" + host_ + " user=postgres dbname=" + name_).rows(sql);
    }

private:
    // CREATE and DROP DATABASE go through the postgres database, since a database cannot be
    // dropped over a connection to itself.
    Connection admin() const {
        return Connection("host=" + host_ + " user=postgres dbname=postgres");
    }

    std::string host_;
    std::string name_;
};

}  // namespace

std::string ExportDatabase::value(const std::string& sql) {
    const std::vector<std::string> found = rows(sql);
    // Any other row count returns a marker such as "(0 rows)" or "(3 rows)", so a comparison with
    // an expected value fails showing the count.
    return found.size() == 1 ? found.front() : "(" + std::to_string(found.size()) + " rows)";
}

std::unique_ptr<ExportDatabase> sqliteDatabase(const TempFolder& folder, const std::string& name) {
    return std::make_unique<SqliteDatabase>((folder / name).string());
}

std::optional<std::string> postgresSocketFolder() {
    const char* host = std::getenv("CLAVIX_TEST_PGHOST");
    // An unset and an empty variable both mean no server.
    if (host == nullptr || *host == '\0') {
        return std::nullopt;
    }
    return std::string(host);
}

std::unique_ptr<ExportDatabase> postgresDatabase() {
    const std::optional<std::string> host = postgresSocketFolder();
    // Null when no server is configured; the tests check postgresSocketFolder first and skip.
    return host ? std::make_unique<PostgresDatabase>(*host) : nullptr;
}

}  // namespace clavix::testing
