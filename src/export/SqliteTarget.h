#pragma once

#include <memory>
#include <string>

#include "ExportTarget.h"

struct sqlite3;

namespace clavix {

// An SQLite database file. Each session is one transaction of prepared inserts; the file is
// kept in write-ahead-log mode, which a killed process leaves consistent.
class SqliteTarget : public ExportTarget {
public:
    // Opens or creates the file and its tables; a file whose tables have another version is
    // refused. readOnly (a dry run) creates nothing: a missing file holds no sessions.
    SqliteTarget(std::string fileName, bool readOnly);
    ~SqliteTarget() override;
    SqliteTarget(const SqliteTarget&) = delete;
    SqliteTarget& operator=(const SqliteTarget&) = delete;

    std::map<SessionKey, SessionFacts> storedSessions() override;
    void writeSession(const ExportedSession& session, const PressRows& rows) override;
    std::string description() const override;

private:
    struct Statements;
    void execute(const char* sql);
    [[noreturn]] void fail() const;
    bool hasTable(const char* name);

    std::string fileName_;
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::unique_ptr<Statements> statements_;
};

}  // namespace clavix
