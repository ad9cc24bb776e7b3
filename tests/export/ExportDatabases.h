#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace clavix::testing {

// A database for the export's tests to write into and read back, as clavix-dbf's --to names it.
// Values read back are the database's own texts ("NULL" for a null); a float that holds a whole
// number reads "12" from either database.
class ExportDatabase {
public:
    virtual ~ExportDatabase() = default;
    virtual std::string target() const = 0;
    // Each row's values joined by "|".
    virtual std::vector<std::string> rows(const std::string& sql) = 0;
    // Whether the database has a table of that name.
    virtual bool hasTable(const std::string& name) = 0;
    // The one value of a query that gives one.
    std::string value(const std::string& sql);
};

// An SQLite file in the folder.
std::unique_ptr<ExportDatabase> sqliteDatabase(const TempFolder& folder,
                                               const std::string& name = "export.db");

// The PostgreSQL server whose socket folder CLAVIX_TEST_PGHOST names (scripts/with-postgres.sh
// starts one), or nothing when it is unset.
std::optional<std::string> postgresSocketFolder();
// A fresh database on that server, dropped again at the end.
std::unique_ptr<ExportDatabase> postgresDatabase();

}  // namespace clavix::testing
