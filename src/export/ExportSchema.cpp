/*
 * Holds the SQL that creates the export's three tables in SQLite and in PostgreSQL: the schema
 * version, one row per exported session with its file's facts, and the presses keyed by location,
 * session and record. Each statement creates its table only if it is absent, so either script can
 * run against a database that already has them. The press column names must be those
 * pressColumnName yields, since the targets name the insert columns from it.
 */
#include "ExportSchema.h"

namespace clavix {

// SQLite has no date type: dates are ISO texts, which its date functions read and which sort
// as dates. The presses' key clusters them (WITHOUT ROWID), so one session's rows lie together.
const char* const kSqliteSchema = R"(
CREATE TABLE IF NOT EXISTS export_schema (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    location     TEXT    NOT NULL,
    session      INTEGER NOT NULL,
    file_name    TEXT    NOT NULL,
    trading_date TEXT,
    records      INTEGER NOT NULL,
    file_size    INTEGER NOT NULL,
    file_device  INTEGER NOT NULL,
    file_index   INTEGER NOT NULL,
    exported_at  TEXT    NOT NULL,
    PRIMARY KEY (location, session)
);
CREATE TABLE IF NOT EXISTS presses (
    location   TEXT    NOT NULL,
    session    INTEGER NOT NULL,
    record     INTEGER NOT NULL,
    btn_date   TEXT,
    btn_time   TEXT,
    btn_emp    INTEGER,
    btn_stn    INTEGER,
    btn_billno REAL,
    btn_type   INTEGER,
    btn_area   INTEGER,
    btn_tranid REAL,
    btn_prompt TEXT,
    btn_name   TEXT,
    emp_name   TEXT,
    trans_type TEXT,
    PRIMARY KEY (location, session, record)
) WITHOUT ROWID;
)";

// The PostgreSQL types must match the binary COPY that PostgresTarget sends: smallint for two-byte
// integers, double precision for eight-byte floats, date for day counts and text for the rest. A
// column of another width makes the COPY fail. The file facts are bigint because their unsigned
// 64-bit values are stored reinterpreted as signed.
const char* const kPostgresSchema = R"(
CREATE TABLE IF NOT EXISTS export_schema (version integer NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    location     text        NOT NULL,
    session      integer     NOT NULL,
    file_name    text        NOT NULL,
    trading_date date,
    records      bigint      NOT NULL,
    file_size    bigint      NOT NULL,
    file_device  bigint      NOT NULL,
    file_index   bigint      NOT NULL,
    exported_at  timestamptz NOT NULL,
    PRIMARY KEY (location, session)
);
CREATE TABLE IF NOT EXISTS presses (
    location   text     NOT NULL,
    session    integer  NOT NULL,
    record     integer  NOT NULL,
    btn_date   date,
    btn_time   text,
    btn_emp    smallint,
    btn_stn    smallint,
    btn_billno double precision,
    btn_type   smallint,
    btn_area   smallint,
    btn_tranid double precision,
    btn_prompt text,
    btn_name   text,
    emp_name   text,
    trans_type text,
    PRIMARY KEY (location, session, record)
);
)";

}  // namespace clavix
