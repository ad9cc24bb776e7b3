#pragma once

namespace clavix {

// The tables of docs/database.md, as each database types them. Run as they stand: they create
// only what is missing.
extern const char* const kSqliteSchema;
extern const char* const kPostgresSchema;

}  // namespace clavix
