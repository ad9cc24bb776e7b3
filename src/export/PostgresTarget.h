#pragma once

#include <memory>
#include <string>

#include "ExportTarget.h"

struct pg_conn;

namespace clavix {

// A PostgreSQL database through libpq. Each session is one transaction: its old rows deleted,
// its rows sent through COPY, its record written.
class PostgresTarget : public ExportTarget {
public:
    // conninfo: a libpq connection string or URI. Connects and creates the tables that are
    // missing; a database whose tables have another version is refused. readOnly (a dry run)
    // creates nothing.
    PostgresTarget(const std::string& conninfo, bool readOnly);
    PostgresTarget(const PostgresTarget&) = delete;
    PostgresTarget& operator=(const PostgresTarget&) = delete;

    std::map<SessionKey, SessionFacts> storedSessions() override;
    void writeSession(const ExportedSession& session, const PressRows& rows) override;
    std::string description() const override { return description_; }

private:
    void sendSession(const ExportedSession& session, const PressRows& rows);
    [[noreturn]] void fail(const std::string& doing) const;
    void execute(const char* sql);
    bool hasTable(const char* name);

    struct Closer {
        void operator()(pg_conn* connection) const;
    };
    std::unique_ptr<pg_conn, Closer> connection_;
    std::string description_;
    std::string password_;
};

// The connection string as messages show it: its settings as libpq reads them, the password
// replaced by "****"; a string libpq cannot read is not shown at all.
std::string maskedConnInfo(const std::string& conninfo);

}  // namespace clavix
