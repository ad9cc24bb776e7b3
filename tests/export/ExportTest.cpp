/*
 * Tests the export command of the DBF tool, which copies a store folder's BTN session tables, with
 * employee names, into an SQLite file, a PostgreSQL database or CSV on standard output. Most tests
 * run once per database through the ExportTest parameter, call the tool in-process through
 * runExport and read the result back through an ExportDatabase. The rule checked throughout is
 * that each session is whole or absent: its sessions row counts exactly its presses rows. Other
 * tests run the tool as a separate process to kill it mid-run or make its writes fail, and check
 * the messages for refused connections and targets.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "DbfTool.h"
#include "ExportDatabases.h"
#include "HeadOfficeFixture.h"
#include "PostgresTarget.h"
#include "SessionFixture.h"
#include "ToolProcess.h"

namespace clavix {
namespace {

using testing::ExportDatabase;
using testing::PressRecord;

struct ToolResult {
    int status = 0;
    std::string out;
    std::string notes;
};

// Prepends the export subcommand and returns the exit status with standard output and the notes
// captured separately.
ToolResult runExport(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream notes;
    std::vector<std::string> all = {"export"};
    all.insert(all.end(), args.begin(), args.end());
    const int status = runDbfTool(all, out, notes);
    return {status, out.str(), notes.str()};
}

// Returns the last non-empty line without its line feed. For "a\nbc\n", end is 3 and start 1,
// giving "bc". With no line feed, start is npos and end - start wraps to end + 1, so "abc" comes
// back whole.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

PressRecord press(std::string time, std::string button, std::string employee = "5") {
    PressRecord record;
    record.time = std::move(time);
    record.button = std::move(button);
    record.employee = std::move(employee);
    return record;
}

// Bill numbers advance every seven records (records 0 to 6 have 1000, 7 to 13 have 1001), and
// every eleventh record from the first is a Void, the rest "Item n" with n = i mod 13: record 11
// is Void, 12 is Item 12 and 13 is Item 0.
std::vector<PressRecord> pressesOf(int count) {
    std::vector<PressRecord> records = testing::presses(count);
    for (int i = 0; i < count; ++i) {
        records[static_cast<std::size_t>(i)].billNo = std::to_string(1000 + i / 7);
        records[static_cast<std::size_t>(i)].button =
            i % 11 == 0 ? "Void" : "Item " + std::to_string(i % 13);
    }
    return records;
}

// Every session's rows in key order, and each session's record in the sessions table: two
// databases hold the same export when these are equal.
std::vector<std::string> contentsOf(ExportDatabase& db) {
    // Per-session counts, sums and extremes catch missing or changed rows cheaply; the hash of
    // every row in key order catches what they miss. Both databases are hashed in the same
    // process, so the std::hash values can be compared.
    std::vector<std::string> all = db.rows(
        "SELECT location, session, count(*), sum(record), min(btn_time), max(btn_time), "
        "sum(btn_billno), count(btn_name) FROM presses GROUP BY location, session "
        "ORDER BY location, session");
    const std::vector<std::string> sessions = db.rows(
        "SELECT location, session, file_name, trading_date, records FROM sessions "
        "ORDER BY location, session");
    all.insert(all.end(), sessions.begin(), sessions.end());
    const std::vector<std::string> rows = db.rows(
        "SELECT location, session, record, btn_time, btn_billno, btn_name FROM presses "
        "ORDER BY location, session, record");
    all.push_back(std::to_string(std::hash<std::string>{}([&] {
        std::string joined;
        for (const std::string& row : rows) {
            joined += row + '\n';
        }
        return joined;
    }())));
    return all;
}

// A session exported is whole or absent: its rows are the records its sessions row counts,
// and no rows belong to a session without one.
void expectWholeSessions(ExportDatabase& db) {
    // No sessions row may count a different number of rows than the presses table holds for that
    // session.
    EXPECT_EQ(db.rows("SELECT s.location, s.session FROM sessions s WHERE s.records <> "
                      "(SELECT count(*) FROM presses p WHERE p.location = s.location AND "
                      "p.session = s.session)"),
              std::vector<std::string>{});
    // No press may be left in a session that has no sessions row.
    EXPECT_EQ(db.value("SELECT count(*) FROM presses p WHERE NOT EXISTS (SELECT 1 FROM sessions "
                       "s WHERE s.location = p.location AND s.session = p.session)"),
              "0");
}

class ExportTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Without CLAVIX_TEST_PGHOST the PostgreSQL instance is skipped, not failed, so the suite
        // still runs where no server is available.
        if (GetParam() == "postgresql") {
            if (!testing::postgresSocketFolder()) {
                GTEST_SKIP() << "CLAVIX_TEST_PGHOST is unset: no PostgreSQL server to export "
                                "into (./test starts one; see scripts/with-postgres.sh)";
            }
            db = testing::postgresDatabase();
        } else {
            db = testing::sqliteDatabase(folder);
        }
        // The store folder's name, fitzroy, is what the location column holds in the expected
        // rows.
        std::filesystem::create_directory(store());
        testing::writeEmployees(store() / "EMPLOYEE.DBF",
                                {{"5", "Ann Lee"}, {"6", "Zo\xeb M\xfcller"}});
    }

    std::filesystem::path store() const { return folder / "fitzroy"; }
    ToolResult exportStore(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {store().string(), "--to", db->target()};
        args.insert(args.end(), more.begin(), more.end());
        return runExport(args);
    }

    testing::TempFolder folder;
    std::unique_ptr<ExportDatabase> db;
};

TEST_P(ExportTest, roundTripsEveryKindNullsAndCodePageText) {
    PressRecord full;
    full.date = "20261231";
    full.time = "23:59:58";
    full.employee = "6";
    full.station = "-3";
    full.billNo = "1234567890";
    full.mode = "4";
    full.area = "12";
    full.tranId = "98765";
    full.prompt = "Caf\xe9 \x80 5,50 \"x\"";
    full.button = "a\tb\\c";
    // The expected second row has NULL for the blank date and the other empty fields, but an empty
    // text for the empty prompt and button: the two adjacent separators before emp_name.
    PressRecord blank;
    blank.date = "        ";
    blank.employee = "";
    blank.station = "";
    blank.billNo = "";
    blank.mode = "9";
    blank.area = "";
    blank.tranId = "";
    blank.prompt = "";
    blank.button = "";
    testing::writeSession(store() / "BTN00007.DBF", {full, blank});

    const ToolResult result = exportStore();
    ASSERT_EQ(result.status, 0) << result.notes;
    // The prompt and the employee name are expected re-encoded from the DBF's single-byte text,
    // while the tab, backslash and quotes pass through as they are; mode 4 comes out as its
    // transaction type name.
    EXPECT_EQ(db->rows("SELECT location, session, record, btn_date, btn_time, btn_emp, btn_stn, "
                       "btn_billno, btn_type, btn_area, btn_tranid, btn_prompt, btn_name, "
                       "emp_name, trans_type FROM presses ORDER BY record"),
              (std::vector<std::string>{
                  "fitzroy|7|1|2026-12-31|23:59:58|6|-3|1234567890|4|12|98765|"
                  "Caf\xc3\xa9 \xe2\x82\xac 5,50 \"x\"|a\tb\\c|Zo\xc3\xab M\xc3\xbcller|"
                  "Delivery / Quick Srv",
                  "fitzroy|7|2|NULL|10:00:00|NULL|NULL|NULL|9|NULL|NULL|||NULL|NULL"}));
    // Each backend is asked for the stored types in its own way: SQLite's typeof per value,
    // PostgreSQL's pg_typeof per column.
    const std::string types =
        GetParam() == "sqlite"
            ? db->value(
                  "SELECT typeof(btn_date), typeof(btn_emp), typeof(btn_billno), "
                  "typeof(btn_prompt) FROM presses WHERE record = 1")
            : db->value(
                  "SELECT pg_typeof(btn_date), pg_typeof(btn_emp), "
                  "pg_typeof(btn_billno), pg_typeof(btn_prompt) FROM presses LIMIT 1");
    EXPECT_EQ(types, GetParam() == "sqlite" ? "text|integer|real|text"
                                            : "date|smallint|double precision|text");
    EXPECT_EQ(db->rows("SELECT location, session, file_name, trading_date, records FROM sessions"),
              std::vector<std::string>{"fitzroy|7|BTN00007.DBF|2026-12-31|2"});
    EXPECT_EQ(db->value("SELECT version FROM export_schema"), "1");
}

// Rows go into the database many at a time: each keeps its own values, dates included, across
// the blocks and the remainder after them.
TEST_P(ExportTest, everyRowKeepsItsOwnValuesAcrossTheInsertBlocks) {
    std::vector<PressRecord> records = pressesOf(600);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Neighbouring rows get different dates, so a row that took another row's values inside a
        // block would show a wrong date.
        records[i].date = i % 3 == 0 ? "20261231" : "20270101";
        expected.push_back(std::to_string(i + 1) + '|' +
                           (i % 3 == 0 ? "2026-12-31|" : "2027-01-01|") + records[i].billNo + '|' +
                           records[i].button);
    }
    testing::writeSession(store() / "BTN00003.DBF", records);

    const ToolResult result = exportStore();
    ASSERT_EQ(result.status, 0) << result.notes;
    EXPECT_EQ(
        db->rows("SELECT record, btn_date, btn_billno, btn_name FROM presses ORDER BY record"),
        expected);
}

TEST_P(ExportTest, rerunExportsOnlyNewOrGrownSessionsAndAGrownOneOnce) {
    testing::writeSession(store() / "BTN00001.DBF", pressesOf(30));
    testing::writeSession(store() / "BTN00002.DBF", pressesOf(40));
    ASSERT_EQ(exportStore().status, 0);

    const ToolResult again = exportStore();
    EXPECT_EQ(again.status, 0) << again.notes;
    // Nothing changed since the first run, so the rerun exports no sessions and counts both as
    // unchanged.
    EXPECT_NE(again.notes.find("Exported 0 sessions (0 rows)"), std::string::npos) << again.notes;
    EXPECT_NE(again.notes.find("2 unchanged"), std::string::npos) << again.notes;

    // The POS appends to the open session, and a new one starts.
    testing::writeSession(store() / "BTN00002.DBF", pressesOf(55));
    testing::writeSession(store() / "BTN00003.DBF", pressesOf(5));
    const ToolResult grown = exportStore();
    // Session 2 grew from 40 to 55 records and session 3 is new with 5: two sessions and 55 + 5 =
    // 60 rows, the grown session written in full.
    EXPECT_NE(grown.notes.find("Exported 2 sessions (60 rows)"), std::string::npos) << grown.notes;
    // Session 2 holds 55 rows with no duplicates, so the grown session replaced its earlier rows
    // instead of adding to them.
    EXPECT_EQ(db->rows("SELECT session, count(*), max(record) FROM presses GROUP BY session "
                       "ORDER BY session"),
              (std::vector<std::string>{"1|30|30", "2|55|55", "3|5|5"}));
    EXPECT_EQ(db->value("SELECT records FROM sessions WHERE session = 2"), "55");
    expectWholeSessions(*db);

    // A dry run with nothing changed prints nothing; after session 3 grows to 6 it reports that
    // session, while the database still holds its 5 rows.
    const ToolResult dry = exportStore({"--dry-run"});
    EXPECT_EQ(dry.out, "");
    testing::writeSession(store() / "BTN00003.DBF", pressesOf(6));
    EXPECT_EQ(exportStore({"--dry-run"}).out,
              "Would export fitzroy 3 (BTN00003.DBF): changed, 6 records\n");
    EXPECT_EQ(db->value("SELECT count(*) FROM presses WHERE session = 3"), "5");
}

TEST_P(ExportTest, reportsADamagedSessionSkipsItAndExportsTheRest) {
    testing::writeSession(store() / "BTN00001.DBF", pressesOf(3));
    std::vector<PressRecord> damaged = pressesOf(4);
    // A date with a letter in it makes session 2 unreadable, and session 4 is not a DBF table at
    // all.
    damaged[2].date = "2026x211";
    testing::writeSession(store() / "BTN00002.DBF", damaged);
    testing::writeSession(store() / "BTN00003.DBF", pressesOf(2));
    folder.writeBytes("fitzroy/BTN00004.DBF", "not a table");

    const ToolResult result = exportStore();
    // Skipped sessions give exit status 1, while the readable sessions 1 and 3 are still exported.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.notes.find("Skipped fitzroy 2 (BTN00002.DBF): "), std::string::npos)
        << result.notes;
    EXPECT_NE(result.notes.find("Skipped fitzroy 4 (BTN00004.DBF): "), std::string::npos)
        << result.notes;
    EXPECT_EQ(lastLine(result.notes),
              "2 sessions could not be read and were skipped; the others were exported.");
    EXPECT_EQ(db->rows("SELECT session, records FROM sessions ORDER BY session"),
              (std::vector<std::string>{"1|3", "3|2"}));
    expectWholeSessions(*db);
}

TEST_P(ExportTest, killedAtRandomMomentsThenRunAgainGivesWhatOneRunGives) {
    // Twelve sessions of 1600 to 2700 records each give the tool a long run to be killed in.
    for (int session = 1; session <= 12; ++session) {
        char name[16];
        std::snprintf(name, sizeof name, "BTN%05d.DBF", session);
        testing::writeSession(store() / name, pressesOf(1500 + 100 * session));
    }
    const std::vector<std::string> args = {"export", store().string(), "--to", db->target()};
    std::mt19937 random(std::random_device{}());
    // Each kill comes 20 to 1500 ms after the start, drawn anew for each of the four runs.
    std::uniform_int_distribution<int> moment(20, 1500);
    for (int kill = 0; kill < 4; ++kill) {
        const pid_t pid = testing::startTool(args);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        testing::killTool(pid);
        // Killed before its first transaction, the export leaves no tables at all.
        if (db->hasTable("sessions") || db->hasTable("presses")) {
            expectWholeSessions(*db);
        }
    }
    // One uninterrupted run then finishes what the kills left; its database must equal one filled
    // by a single export into a second, fresh database.
    const testing::ToolRun finish = testing::runTool(args);
    ASSERT_EQ(finish.status, 0) << finish.err;

    const std::unique_ptr<ExportDatabase> clean = GetParam() == "sqlite"
                                                      ? testing::sqliteDatabase(folder, "clean.db")
                                                      : testing::postgresDatabase();
    ASSERT_EQ(runExport({store().string(), "--to", clean->target()}).status, 0);
    EXPECT_EQ(contentsOf(*db), contentsOf(*clean));
    EXPECT_EQ(db->value("SELECT count(*) FROM sessions"), "12");
}

TEST_P(ExportTest, exportsEachLocationWithItsOwnNamesAndTakesTheSetOptions) {
    const testing::HeadOffice office;
    const std::string root = office.root().path().string();
    // Only the South location, from the --since day on, leaves its sessions 8 and 9.
    const ToolResult some =
        runExport({root, "--locations", "South", "--since", "2026-12-01", "--to", db->target()});
    EXPECT_EQ(some.status, 0) << some.notes;
    EXPECT_EQ(db->rows("SELECT location, session FROM sessions ORDER BY session"),
              (std::vector<std::string>{"South|8", "South|9"}));

    // Every location by default: the damaged session skipped, the missing folder and the
    // location listed twice noted, each location's employee 5 named by its own list.
    const ToolResult all = runExport({root, "--to", db->target()});
    // The damaged North session makes the run end with status 1, yet every other session of both
    // locations is exported.
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.notes.find("Skipped North 103 (BTN00103.DBF): "), std::string::npos) << all.notes;
    EXPECT_NE(all.notes.find("Closed: "), std::string::npos) << all.notes;
    EXPECT_EQ(db->rows("SELECT location, session FROM sessions ORDER BY location, session"),
              (std::vector<std::string>{"North|101", "North|102", "North|104", "North|105",
                                        "South|7", "South|8", "South|9"}));
    EXPECT_EQ(db->rows("SELECT DISTINCT location, emp_name FROM presses WHERE btn_emp = 5 "
                       "ORDER BY location"),
              (std::vector<std::string>{std::string("North|") + office.kNorthEmployee5,
                                        std::string("South|") + office.kSouthEmployee5}));
    expectWholeSessions(*db);
}

// Names each instance by its parameter, so results read as Databases/ExportTest.name/sqlite and
// .../postgresql.
INSTANTIATE_TEST_SUITE_P(Databases, ExportTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& database) { return database.param; });

class ExportFailureTest : public ::testing::Test {
protected:
    ExportFailureTest() {
        std::filesystem::create_directory(store());
        testing::writeEmployees(store() / "EMPLOYEE.DBF");
        for (int session = 1; session <= 6; ++session) {
            // The name pads to five digits only for one-digit numbers, which covers sessions 1 to
            // 6.
            testing::writeSession(store() / ("BTN0000" + std::to_string(session) + ".DBF"),
                                  pressesOf(2000));
        }
    }
    std::filesystem::path store() const { return folder / "carlton"; }

    testing::TempFolder folder;
};

TEST_F(ExportFailureTest, aFullDiskStopsWithOneMessageAndLeavesEverySessionWholeOrAbsent) {
    // A small tmpfs where the system allows one; else a file size limit, which the system
    // enforces the same way: the write fails.
    const std::filesystem::path small = folder / "small";
    std::filesystem::create_directory(small);
    // Mounting needs privileges; when mount fails, 400 KiB is passed to runTool as the file size
    // limit instead.
    const bool mounted = mount("tmpfs", small.c_str(), "tmpfs", 0, "size=400k") == 0;
    const std::string file = (small / "export.db").string();
    const testing::ToolRun run =
        testing::runTool({"export", store().string(), "--to", "sqlite:" + file},
                         mounted ? std::nullopt : std::optional<std::uint64_t>(400 * 1024));
    EXPECT_EQ(run.status, 1) << run.err;
    // The last line of the error output must name the database file that could not be written.
    EXPECT_NE(lastLine(run.err).find("Cannot write to the SQLite database \"" + file + "\": "),
              std::string::npos)
        << run.err;
    // No report of the last session being exported may appear.
    EXPECT_EQ(run.err.find("Exported carlton 6"), std::string::npos) << run.err;
    const std::unique_ptr<ExportDatabase> db = testing::sqliteDatabase(folder, "small/export.db");
    // Whatever was written before the failure must still hold only whole sessions.
    expectWholeSessions(*db);
    if (mounted) {
        umount(small.c_str());
    }
}

TEST(ExportConnectionTest, aRefusedConnectionOrAWrongPasswordGivesOneMessageWithoutThePassword) {
    const std::optional<std::string> host = testing::postgresSocketFolder();
    if (!host) {
        GTEST_SKIP() << "CLAVIX_TEST_PGHOST is unset: no PostgreSQL server to refuse a password";
    }
    const testing::TempFolder folder;
    testing::writeSession(folder / "BTN00001.DBF", pressesOf(3));
    struct Case {
        std::string conninfo;
        std::string says;
    };
    // Three ways to fail: a folder with no server socket in it, a user and password the server
    // refuses, and the same credentials given as a URI.
    const std::vector<Case> cases = {
        {"host=" + folder.path().string() + " user=postgres password=Sesame-17",
         "Cannot connect to the PostgreSQL database \"user=postgres password=**** host=" +
             folder.path().string() + "\": connection to server on socket"},
        {"host=" + *host + " user=clavix_secret password=Sesame-17 dbname=postgres",
         "password authentication failed for user \"clavix_secret\""},
        {"postgresql://clavix_secret:Sesame-17@/postgres?host=" + *host,
         "password authentication failed for user \"clavix_secret\""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.conninfo);
        // Key=value conninfo needs the postgresql: prefix; the URI already starts with it.
        const std::string target = test.conninfo.starts_with("postgresql:")
                                       ? test.conninfo
                                       : "postgresql:" + test.conninfo;
        const ToolResult result = runExport({folder.path().string(), "--to", target});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.notes.find(test.says), std::string::npos) << result.notes;
        // The password text must appear nowhere in the notes, and the whole error is one line.
        EXPECT_EQ(result.notes.find("Sesame"), std::string::npos) << result.notes;
        EXPECT_EQ(std::count(result.notes.begin(), result.notes.end(), '\n'), 1) << result.notes;
    }
    // A quoted password containing a space is masked whole, and the expected text puts host last.
    EXPECT_EQ(maskedConnInfo("host=x password='a b'"), "\"password=**** host=x\"");
}

// A null is an empty field and an empty text a quoted one, as PostgreSQL's COPY ... CSV reads
// them back.
TEST(ExportCsvTest, writesAHeaderThenEveryRowQuotedWhereNeeded) {
    const testing::TempFolder folder;
    // The button holds quotes and a comma, so its CSV field is quoted with the inner quotes
    // doubled; the empty prompt is written as "" (an empty text) and the empty bill number as
    // nothing (a null).
    PressRecord quoted = press("10:00:01", "Say \"hi\", then");
    quoted.prompt = "";
    quoted.billNo = "";
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
    testing::writeSession(folder / "BTN00001.DBF", {press("10:00:00", "Soup"), quoted});
    const ToolResult result = runExport({folder.path().string(), "--to", "csv:-"});
    ASSERT_EQ(result.status, 0) << result.notes;
    // The location column holds the folder's own name, here the temporary folder's.
    const std::string location = folder.path().filename().string();
    EXPECT_EQ(
        result.out,
        "location,session,record,btn_date,btn_time,btn_emp,btn_stn,btn_billno,btn_type,"
        "btn_area,btn_tranid,btn_prompt,btn_name,emp_name,trans_type\n" +
            location + ",1,1,2026-12-11,10:00:00,5,1,100,2,1,7,Enter Item,Soup,Ann Lee,Tabs\n" +
            location +
            ",1,2,2026-12-11,10:00:01,5,1,,2,1,7,\"\",\"Say \"\"hi\"\", then\",Ann Lee,Tabs\n");
}

TEST(ExportCommandTest, refusesATargetItDoesNotKnowWithoutRepeatingIt) {
    std::ostringstream out;
    std::ostringstream notes;
    // Exit status 2 for a bad option; the message lists the accepted forms without echoing the
    // given target or the credentials in it.
    EXPECT_EQ(runDbfTool({"export", ".", "--to", "mysql://root:Sesame@db"}, out, notes), 2);
    EXPECT_EQ(notes.str(),
              "clavix-dbf: The option \"--to\" takes sqlite:FILE, postgresql:CONNINFO or "
              "csv:-.\nTry 'clavix-dbf --help'.\n");
}

}  // namespace
}  // namespace clavix
