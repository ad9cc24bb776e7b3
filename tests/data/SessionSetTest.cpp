// Sets of sessions on the fixture head office: which sessions a choice gives, and that the
// parallel load of a set holds exactly the rows its sessions give loaded one by one.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "DbError.h"
#include "HeadOfficeFixture.h"
#include "LogTables.h"
#include "SessionFiles.h"
#include "SessionSet.h"

namespace clavix {
namespace {

using testing::HeadOffice;

// Every fixture session falls in 2026, so tests give only the month and day.
Date day(int month, int dayOfMonth) {
    return Date::fromYmd(2026, month, dayOfMonth);
}

// The locations of the fixture's ESTBCNFG.DBF, as SessionSelection lists them.
SetSource officeSource(const std::string& chosenFile = "BTN00105.DBF") {
    return {{{"North", "north\\"},
             {"South", "south\\"},
             {"East", "east\\"},
             {"Closed", "closed\\"},
             {"North", "south\\"}},
            "north\\",
            chosenFile};
}

// Each member is written as location then number, for example "South 7", to match the expected
// lists.
std::vector<std::string> memberNames(const SessionSet& set) {
    std::vector<std::string> names;
    for (const SetMember& member : set.members) {
        names.push_back(member.locationName + " " + std::to_string(member.number));
    }
    return names;
}

LocationChoice named(std::vector<std::string> names) {
    return {LocationChoice::Kind::Named, std::move(names)};
}

const LocationChoice kAll{LocationChoice::Kind::All, {}};
// A default-constructed choice, which these tests use to mean the current folder alone, whether or
// not a location list exists.
const LocationChoice kCurrent{};

TEST(SessionSetTest, ChoicesGiveTheirSessionsInLocationAndSessionOrder) {
    const HeadOffice office;
    struct Case {
        const char* what;
        SetChoice choice;
        std::vector<std::string> members;
    };
    // North has sessions 101 to 105 and South has 7 to 9. East and Closed contribute nothing, and
    // North's second listing adds no members.
    const std::vector<std::string> everything = {"North 101", "North 102", "North 103", "North 104",
                                                 "North 105", "South 7",   "South 8",   "South 9"};
    // Taken together, the date cases show 101 is dated Nov 29. The seven days ending Dec 5 start
    // on Nov 29 and include it; the seven days ending Dec 6 start on Nov 30 and drop it. Sessions
    // dated by their first record put 103, 104, 8 and 9 in Dec 1 to 2. In the last case, numbers 8
    // to 104 and dates from Dec 2 must both hold.
    const std::vector<Case> cases = {
        {"all of all", {kAll, SessionChoice::all()}, everything},
        {"the list's order, not the names'",
         {named({"South", "North"}), SessionChoice::all()},
         everything},
        {"the chosen one", {kCurrent, SessionChoice::chosen()}, {"North 105"}},
        {"chosen here, newest elsewhere",
         {named({"North", "South"}), SessionChoice::chosen()},
         {"North 105", "South 9"}},
        {"a number range",
         {named({"North"}), SessionChoice::numbers(102, 104)},
         {"North 102", "North 103", "North 104"}},
        {"a number range nobody has", {kAll, SessionChoice::numbers(1, 6)}, {}},
        // Over midnight and the month's end, a session is of its first record's day.
        {"from a date to a date",
         {kAll, SessionChoice::dates(day(12, 1), day(12, 2))},
         {"North 103", "North 104", "South 8", "South 9"}},
        {"until a date",
         {kAll, SessionChoice::dates(std::nullopt, day(11, 30))},
         {"North 101", "North 102", "South 7"}},
        {"this month",
         {kAll, SessionChoice::thisMonth(day(12, 2))},
         {"North 103", "North 104", "South 8", "South 9"}},
        {"the last seven days",
         {named({"North"}), SessionChoice::lastSevenDays(day(12, 5))},
         {"North 101", "North 102", "North 103", "North 104", "North 105"}},
        {"the last seven days, some too old",
         {named({"North"}), SessionChoice::lastSevenDays(day(12, 6))},
         {"North 102", "North 103", "North 104", "North 105"}},
        {"numbers and dates together",
         {kAll, {SessionChoice::Kind::Numbers, 8, 104, day(12, 2), std::nullopt}},
         {"North 104", "South 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SessionSet set = chooseSessionSet(officeSource(), c.choice);
        EXPECT_EQ(memberNames(set), c.members);
        // The source has a location list, so every set chosen from it is marked as coming from
        // one.
        EXPECT_TRUE(set.fromLocationList);
    }
}

TEST(SessionSetTest, TheSetSaysWhatItChoseForOddLocations) {
    const HeadOffice office;
    const SessionSet set = chooseSessionSet(officeSource(), {kAll, SessionChoice::all()});
    const std::vector<std::string> notes = {
        "\"North\" is listed more than once; its first listing, folder north\\, is used, not "
        "folder south\\",
        "Closed: the folder closed\\ does not exist"};
    EXPECT_EQ(set.notes, notes);
    for (const SetMember& member : set.members) {
        EXPECT_EQ(member.locationFolder, member.locationName == "North" ? "north\\" : "south\\");
    }
}

TEST(SessionSetTest, UnknownOrUnlistedLocationsAreRefused) {
    const HeadOffice office;
    // Returns the refusal's message, or "chosen" if the set was built without an error.
    const auto refusal = [](const SetSource& source, const SetChoice& choice) {
        try {
            chooseSessionSet(source, choice);
        } catch (const DbError& error) {
            return std::string(error.what());
        }
        return std::string("chosen");
    };
    EXPECT_EQ(refusal(officeSource(), {named({"North", "Nowhere"}), SessionChoice::all()}),
              "The location list holds no location named \"Nowhere\"");
    // A source with an empty location list refuses both a named choice and All; only a
    // current-folder choice can work there.
    const SetSource store{{}, "north\\", ""};
    EXPECT_EQ(refusal(store, {named({"North"}), SessionChoice::all()}),
              "There is no location list here to choose locations from");
    EXPECT_EQ(refusal(store, {kAll, SessionChoice::all()}),
              "There is no location list here to choose locations from");
}

TEST(SessionSetTest, AnUndatedSessionIsDatedByItsNeighbours) {
    const testing::TempFolder store;
    const auto dated = [](const std::vector<std::string>& dates) {
        std::vector<testing::PressRecord> records;
        for (const std::string& date : dates) {
            testing::PressRecord press;
            press.date = date;
            records.push_back(press);
        }
        return records;
    };
    testing::writeSession(store / "BTN00001.DBF", dated({"20261201"}));
    // Session 2's first record has month 13, so it has no date of its own. The checks below place
    // it on Dec 1, with session 1.
    testing::writeSession(store / "BTN00002.DBF", dated({"20261399", "20261201"}));
    testing::writeSession(store / "BTN00003.DBF", dated({"20261203"}));
    // Session 4 has no records and session 5 is not a table.
    testing::writeSession(store / "BTN00004.DBF", dated({}));
    store.writeBytes("BTN00005.DBF", "not a table");
    const SetSource source{{}, store.folderText(), ""};
    const auto numbers = [&](std::optional<Date> since, std::optional<Date> until) {
        std::vector<std::string> names;
        for (const SetMember& member :
             chooseSessionSet(source, {kCurrent, SessionChoice::dates(since, until)}).members) {
            names.push_back(std::to_string(member.number));
        }
        return names;
    };
    // Session 2, undated, falls in the Dec 1 range. Session 4, the empty one, falls in neither
    // range, while session 5, the unreadable one, falls in the range from Dec 3.
    EXPECT_EQ(numbers(day(12, 1), day(12, 1)), (std::vector<std::string>{"1", "2"}));
    // The unreadable one is in the range so that the load tells of it; the empty one is not.
    EXPECT_EQ(numbers(day(12, 3), std::nullopt), (std::vector<std::string>{"3", "5"}));
    const SessionSet all = chooseSessionSet(source, {kCurrent, SessionChoice::all()});
    // Choosing all sessions keeps every file, including the empty and the unreadable one; only the
    // unreadable one carries a headline error.
    ASSERT_EQ(all.members.size(), 5U);
    EXPECT_TRUE(all.members[4].headlineError.has_value());
    // With no location list, the set is not marked as coming from one.
    EXPECT_FALSE(all.fromLocationList);
}

// What loading each session alone gives, as the set's rows would hold it: the session's rows,
// then its location and number.
struct Expected {
    std::vector<std::vector<Value>> rows;
    std::vector<SkippedFile> skipped;
};

// Each member gets fresh tables whose data path is its own folder, so employee names come from
// that location. A copy that throws adds the session's path and message to the skipped list, and
// none of its rows are kept. Every kept row gets the location name (only for sets from a location
// list), then the session number.
Expected loadOneByOne(const SessionSet& set) {
    Expected expected;
    for (const SetMember& member : set.members) {
        LogTables tables;
        tables.dbTovan.setDataPath(member.locationFolder);
        tables.copyEmployees();
        try {
            tables.copySession(member.fileName);
        } catch (const DbError& error) {
            expected.skipped.push_back(
                {sessionFilePath(member.locationFolder, member.fileName), error.what()});
            continue;
        }
        const WorkingTable& table = tables.vtblBTN;
        for (std::size_t row = 0; row < table.RecordCount(); ++row) {
            std::vector<Value> values;
            for (int field = 0; field < table.fieldCount(); ++field) {
                values.push_back(table.column(field).value(row));
            }
            if (set.fromLocationList) {
                values.push_back(Value::text(member.locationName));
            }
            values.push_back(Value::number(member.number));
            expected.rows.push_back(values);
        }
    }
    return expected;
}

std::vector<std::vector<Value>> rowsOf(const WorkingTable& table) {
    std::vector<std::vector<Value>> rows;
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        std::vector<Value> values;
        for (int field = 0; field < table.fieldCount(); ++field) {
            values.push_back(table.column(field).value(row));
        }
        rows.push_back(values);
    }
    return rows;
}

TEST(SessionSetTest, TheParallelLoadHoldsTheRowsOfTheSessionsLoadedOneByOne) {
    const HeadOffice office;
    const SessionSet set = chooseSessionSet(officeSource(), {kAll, SessionChoice::all()});
    const Expected expected = loadOneByOne(set);
    // Of the eight sessions, one fails to load and the rest give 16 rows in all.
    ASSERT_EQ(expected.skipped.size(), 1U);
    ASSERT_EQ(expected.rows.size(), 16U);
    // Only the thread count changes between the loads; each must give the same rows, in the same
    // order, and the same skipped list as the one-by-one load.
    for (const unsigned threads : {1U, 2U, 4U}) {
        SCOPED_TRACE(threads);
        const SessionSetLoad load = loadSessionSet(set, {{}, nullptr, threads});
        ASSERT_TRUE(load.table);
        EXPECT_EQ(load.table->name(), "vtblBTN");
        EXPECT_EQ(load.table->fieldDefs(), sessionSetFieldDefs(set));
        EXPECT_EQ(rowsOf(*load.table), expected.rows);
        EXPECT_EQ(load.skipped, expected.skipped);
        EXPECT_FALSE(load.cancelled);
    }
    // Each location's names come from its own employee table.
    const SessionSetLoad load = loadSessionSet(set);
    const WorkingTable& table = *load.table;
    const int location = table.fieldIndex(kLocationField);
    const int name = table.fieldIndex("EMP_NAME");
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        // The location column decides which fixture employee name row should carry.
        const bool north = table.column(location).text(row) == "North";
        EXPECT_EQ(table.column(name).text(row),
                  north ? HeadOffice::kNorthEmployee5 : HeadOffice::kSouthEmployee5);
    }
}

// The fields follow the set's shape. A one-session set (only South 7 has numbers 7 to 7) gets just
// the log's own fields. A several-session set without a location list gets those fields plus the
// session number.
TEST(SessionSetTest, FieldsFollowTheSet) {
    const HeadOffice office;
    const auto fieldNames = [](const SessionSet& set) {
        std::vector<std::string> names;
        for (const FieldDef& def : sessionSetFieldDefs(set)) {
            names.push_back(def.name);
        }
        return names;
    };
    std::vector<std::string> twelve;
    for (const FieldDef& def : sessionLogFieldDefs()) {
        twelve.push_back(def.name);
    }
    const SessionSet one = chooseSessionSet(officeSource(), {kAll, SessionChoice::numbers(7, 7)});
    EXPECT_EQ(fieldNames(one), twelve);
    const SessionSet store =
        chooseSessionSet({{}, "south\\", ""}, {kCurrent, SessionChoice::all()});
    std::vector<std::string> withNumber = twelve;
    withNumber.push_back(kSessionNoField);
    EXPECT_EQ(fieldNames(store), withNumber);
    // The loaded rows of a set without a location list match the one-by-one rows, which end with
    // the session number alone.
    EXPECT_EQ(rowsOf(*loadSessionSet(store).table), loadOneByOne(store).rows);
}

TEST(SessionSetTest, ProgressCountsAndCancelStops) {
    const HeadOffice office;
    const SessionSet set = chooseSessionSet(officeSource(), {kAll, SessionChoice::all()});
    std::vector<SetLoadProgress> seen;
    SetLoadOptions options;
    options.progress = [&seen](const SetLoadProgress& progress) { seen.push_back(progress); };
    loadSessionSet(set, options);
    // Progress is reported once per member. The last report counts every session and all 16
    // presses.
    ASSERT_EQ(seen.size(), set.members.size());
    EXPECT_EQ(seen.back().sessionsRead, set.members.size());
    EXPECT_EQ(seen.back().sessionCount, set.members.size());
    EXPECT_EQ(seen.back().pressesRead, 16U);

    std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    // The flag is set at the first progress report, so the load stops after one session; it
    // reports that it was cancelled and returns no table.
    options.progress = [&cancel](const SetLoadProgress&) { cancel = true; };
    const SessionSetLoad cancelled = loadSessionSet(set, options);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.table);
}

TEST(SessionSetTest, ALocationWithoutItsEmployeeTableHasItsSessionsSkipped) {
    const HeadOffice office;
    std::filesystem::remove(office.root() / "south" / "EMPLOYEE.DBF");
    const SessionSet set = chooseSessionSet(officeSource(), {kAll, SessionChoice::all()});
    const SessionSetLoad load = loadSessionSet(set);
    // Removing South's employee file adds South's three sessions to the one skipped anyway.
    // Members run North first, so entries 1 to 3 are South's, and North's 10 rows remain.
    ASSERT_EQ(load.skipped.size(), 4U);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NE(load.skipped[i].file.find("EMPLOYEE"), std::string::npos);
        EXPECT_NE(load.skipped[i].message.find("does not exist"), std::string::npos);
    }
    EXPECT_EQ(load.table->RecordCount(), 10U);
}

TEST(SessionSetTest, DescriptionNamesLocationsSessionsAndDates) {
    const HeadOffice office;
    // The description gives the locations, the lowest and highest session numbers with the count
    // in brackets, and the first and last dates.
    EXPECT_EQ(describeSessionSet(chooseSessionSet(officeSource(), {kAll, SessionChoice::all()})),
              "Locations: North, South; sessions 7 to 105 (8); 2026-11-29 to 2026-12-03");
    // A default session choice picks the chosen file, 105, and a single location is written in the
    // singular.
    EXPECT_EQ(describeSessionSet(chooseSessionSet(officeSource(), {kCurrent, {}})),
              "Location: North; session 105; 2026-12-03");
    // Without a location list, the description has no location part.
    EXPECT_EQ(describeSessionSet(
                  chooseSessionSet({{}, "south\\", ""}, {kCurrent, SessionChoice::numbers(8, 9)})),
              "sessions 8 to 9 (2); 2026-12-01 to 2026-12-02");
}

}  // namespace
}  // namespace clavix
