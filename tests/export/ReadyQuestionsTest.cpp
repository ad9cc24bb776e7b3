/*
 * Checks that the SQL blocks in docs/database.md, run against a database the export fills, give
 * the same answers as clavix-dbf's own summary and activity commands over the same session files.
 * SetUp builds three store folders of session files, writes the filters the tests need and exports
 * everything into the database under test. Each test picks a ```sql block by its position, runs it
 * through db->rows, splits each row on '|' and compares it with totals summed from the tool's CSV
 * output. The suite runs once for SQLite and once for PostgreSQL, and the PostgreSQL run is
 * skipped when no server is configured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "DbfTool.h"
#include "ExportDatabases.h"
#include "ExportSchema.h"
#include "SessionFixture.h"
#include "SessionGenerator.h"

namespace clavix {
namespace {

using testing::ExportDatabase;

// An unreadable file streams nothing, so this returns an empty string; the tests' .at() calls then
// throw out_of_range.
std::string docsText() {
    std::ifstream file(std::string(CLAVIX_SOURCE_DIR) + "/docs/database.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The ```sql blocks of docs/database.md, in order.
std::vector<std::string> documentedQueries() {
    const std::string text = docsText();
    std::vector<std::string> queries;
    // The capture runs from just after "```sql\n" to the next backtick, so a documented block may
    // hold no backtick of its own.
    const std::regex block("```sql\n([^`]*)```");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), block);
         it != std::sregex_iterator(); ++it) {
        queries.push_back((*it)[1]);
    }
    return queries;
}

// The statement of a block that follows the comment line naming the database, or the block
// whole when it names none.
std::string queryFor(const std::string& block, const std::string& database) {
    // For example, "-- SQLite\n" picks the SQLite statement out of a block that holds one per
    // database.
    const std::string marker = "-- " + database + "\n";
    const std::size_t start = block.find(marker);
    if (start == std::string::npos) {
        return block;
    }
    const std::size_t from = start + marker.size();
    // The statement ends at the next blank line; when there is none, find returns npos and substr
    // takes the rest of the block.
    return block.substr(from, block.find("\n\n", from) - from);
}

std::string runTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream notes;
    // EXPECT rather than ASSERT, so a failing run still hands back its output; the tool's notes
    // are printed only on failure.
    EXPECT_EQ(runDbfTool(args, out, notes), 0) << notes.str();
    return out.str();
}

// The "value,Total" lines of a summary down one column, as value -> total.
std::map<std::string, double> summaryTotals(const std::string& csv) {
    std::map<std::string, double> totals;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        // Strips trailing carriage returns, so CRLF output parses like LF output.
        line.erase(line.find_last_not_of('\r') + 1);
        const std::size_t comma = line.rfind(',');
        const std::string key = line.substr(0, comma);
        // The Total row and any line without a comma are skipped; a key seen twice has its values
        // added.
        if (key != "Total" && comma != std::string::npos) {
            totals[key] += std::stod(line.substr(comma + 1));
        }
    }
    return totals;
}

// A head office of three stores, three sessions each: a Sunday, the Monday after (another
// week) and the month's first day.
class ReadyQuestionsTest : public ::testing::TestWithParam<std::string> {
protected:
    // Each test starts from a freshly exported database.
    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (!testing::postgresSocketFolder()) {
                GTEST_SKIP() << "CLAVIX_TEST_PGHOST is unset: no PostgreSQL server to ask";
            }
            db = testing::postgresDatabase();
        } else {
            // The SQLite database is given the office folder; the PostgreSQL one comes from the
            // configured server.
            db = testing::sqliteDatabase(office);
        }
        std::vector<std::pair<std::string, std::string>> locations;
        for (int store = 1; store <= 3; ++store) {
            const std::string name = "Store " + std::to_string(store);
            const std::filesystem::path folder = office / ("S" + std::to_string(store));
            std::filesystem::create_directory(folder);
            tools::makeEmployees(12).writeTo(folder / "EMPLOYEE.DBF");
            for (int session = 0; session < 3; ++session) {
                tools::SessionPlan plan{1500};
                // Each file gets its own seed, for example store 2, session 1 gives 21.
                plan.seed =
                    static_cast<std::uint64_t>(store) * 10 + static_cast<std::uint64_t>(session);
                plan.staffCount = 12;
                // Session 0 falls on 29 November, session 1 on 30 November and session 2 on 1
                // December.
                plan.month = session < 2 ? 11 : 12;
                plan.day = session < 2 ? 29 + session : 1;
                // The files are named BTN00001 to BTN00003, the numbers that --session 1 to 3
                // select.
                tools::writeSession(folder / ("BTN0000" + std::to_string(session + 1) + ".DBF"),
                                    plan);
            }
            locations.push_back({name, folder.string() + "/"});
        }
        testing::writeLocations(office.path(), locations);
        // voids.flt keeps only "Void Item" presses and nosales.flt only "No Sale" presses.
        std::ofstream(office / "voids.flt") << "clavix-filter 1\ngroup and\n"
                                               "  condition BTN_NAME equal \"Void Item\"\nend\n";
        std::ofstream(office / "nosales.flt") << "clavix-filter 1\ngroup and\n"
                                                 "  condition BTN_NAME equal \"No Sale\"\nend\n";
        // A successful export prints nothing on standard output; ASSERT ends SetUp at once if it
        // does.
        ASSERT_EQ(runTool({"export", office.path().string(), "--to", db->target()}), "");
    }

    // Per store and session: what clavix-dbf summary gives for the options.
    std::map<std::string, double> summed(int store, std::vector<std::string> options) const {
        // The tool summarises one session at a time, so the per-session totals are added up to
        // give the store's totals.
        std::map<std::string, double> all;
        for (int session = 1; session <= 3; ++session) {
            std::vector<std::string> args = {"summary",
                                             (office / ("S" + std::to_string(store))).string(),
                                             "--session", std::to_string(session)};
            args.insert(args.end(), options.begin(), options.end());
            for (const auto& [key, total] : summaryTotals(runTool(args))) {
                all[key] += total;
            }
        }
        return all;
    }

    testing::TempFolder office;
    std::unique_ptr<ExportDatabase> db;
};

TEST_P(ReadyQuestionsTest, voidsPerEmployeePerWeekAgreeWithTheSummary) {
    const std::string query =
        queryFor(documentedQueries().at(2), GetParam() == "sqlite" ? "SQLite" : "PostgreSQL");
    // Row fields are split on '|': field 0 is the store, 1 the week, 2 the employee and 4 the
    // voids.
    std::map<std::string, std::map<std::string, double>> fromDb;  // store -> "week/emp" -> voids
    for (const std::string& row : db->rows(query)) {
        std::vector<std::string> fields;
        std::istringstream parts(row);
        for (std::string field; std::getline(parts, field, '|');) {
            fields.push_back(field);
        }
        fromDb[fields[0]][fields[1] + "/" + fields[2]] += std::stod(fields[4]);
    }
    // The query must return rows for exactly the three stores.
    ASSERT_EQ(fromDb.size(), 3u);
    for (int store = 1; store <= 3; ++store) {
        SCOPED_TRACE(store);
        // The Sunday is one week; the Monday and the month's first day the next.
        std::map<std::string, double> expected;
        for (int session = 1; session <= 3; ++session) {
            // The expected week is the Monday that opens it: the 29 November Sunday belongs to the
            // week of the 23rd, while the other two sessions belong to the week of the 30th.
            const std::string week = session == 1 ? "2026-11-23" : "2026-11-30";
            std::vector<std::string> args = {
                "summary",   (office / ("S" + std::to_string(store))).string(),
                "--session", std::to_string(session),
                "--filter",  (office / "voids.flt").string(),
                "--down",    "Emp No."};
            for (const auto& [employee, voids] : summaryTotals(runTool(args))) {
                expected[std::string(week).append("/").append(employee)] += voids;
            }
        }
        EXPECT_FALSE(expected.empty());
        // Both maps must have the same week and employee keys with the same totals.
        EXPECT_EQ(fromDb["Store " + std::to_string(store)], expected);
    }
}

TEST_P(ReadyQuestionsTest, noSalesByHourAgreeWithTheActivityChart) {
    std::map<std::string, double> expected;
    for (int store = 1; store <= 3; ++store) {
        for (int session = 1; session <= 3; ++session) {
            // With 60-minute slots, each CSV line holds one hour of one session.
            std::istringstream lines(
                runTool({"activity", (office / ("S" + std::to_string(store))).string(), "--session",
                         std::to_string(session), "--slot", "60", "--filter",
                         (office / "nosales.flt").string()}));
            std::string line;
            std::getline(lines, line);
            while (std::getline(lines, line)) {
                // "2026-11-29 06:00,,3"
                const double presses = std::stod(line.substr(line.rfind(',') + 1));
                if (presses > 0) {
                    // Characters 11 and 12 are the hour, so "2026-11-29 06:00,,3" adds 3 to "06";
                    // empty hours are left out, matching the query's rows.
                    expected[line.substr(11, 2)] += presses;
                }
            }
        }
    }
    std::map<std::string, double> fromDb;
    for (const std::string& row : db->rows(documentedQueries().at(3))) {
        // Each hour arrives as a single row covering all stores, so it is assigned rather than
        // added.
        fromDb[row.substr(0, row.find('|'))] = std::stod(row.substr(row.find('|') + 1));
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(fromDb, expected);
}

TEST_P(ReadyQuestionsTest, voidsPer100OrdersAndTheStoreMedianAgreeWithTheSummary) {
    std::map<std::string, std::vector<std::string>> fromDb;  // "store/emp" -> rate, median
    for (const std::string& row : db->rows(documentedQueries().at(4))) {
        std::vector<std::string> fields;
        std::istringstream parts(row);
        for (std::string field; std::getline(parts, field, '|');) {
            fields.push_back(field);
        }
        fromDb[fields[0] + "/" + fields[1]] = {fields[2], fields[3]};
    }
    for (int store = 1; store <= 3; ++store) {
        SCOPED_TRACE(store);
        const auto voids =
            summed(store, {"--filter", (office / "voids.flt").string(), "--down", "Emp No."});
        const auto orders = summed(store, {"--down", "Emp No.", "--measure", "orders"});
        std::vector<double> rates;
        for (const auto& [employee, count] : orders) {
            // Presses with no employee get no rate and are left out of the median.
            if (employee == "(Blanks)") {
                continue;  // no one's presses
            }
            const auto found = voids.find(employee);
            // An employee with no voids rates 0; for example, 3 voids over 150 orders gives 2.
            const double rate = 100.0 * (found != voids.end() ? found->second : 0) / count;
            rates.push_back(rate);
            const auto row = fromDb.find("Store " + std::to_string(store) + "/" + employee);
            ASSERT_NE(row, fromDb.end()) << employee;
            EXPECT_NEAR(std::stod(row->second[0]), rate, 1e-9) << employee;
        }
        std::sort(rates.begin(), rates.end());
        // The two middle elements are averaged: with 12 rates that is elements 5 and 6, and with
        // an odd count both indexes meet on the same one.
        const double median = (rates[(rates.size() - 1) / 2] + rates[rates.size() / 2]) / 2;
        // Every row of the store carries the same store median.
        for (const auto& [key, row] : fromDb) {
            if (key.starts_with("Store " + std::to_string(store) + "/")) {
                EXPECT_NEAR(std::stod(row[1]), median, 1e-9) << key;
            }
        }
    }
}

// Test names end in the database name, for example "sqlite".
INSTANTIATE_TEST_SUITE_P(Databases, ReadyQuestionsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& database) { return database.param; });

// The document gives the tables as the export makes them.
TEST(DatabaseDocumentTest, givesTheDdlTheExportRuns) {
    const std::vector<std::string> queries = documentedQueries();
    ASSERT_GE(queries.size(), 2u);
    // The first two blocks must be the SQLite and PostgreSQL schema constants, compared without
    // their first character.
    EXPECT_EQ(queries[0], std::string(kSqliteSchema).substr(1));
    EXPECT_EQ(queries[1], std::string(kPostgresSchema).substr(1));
}

}  // namespace
}  // namespace clavix
