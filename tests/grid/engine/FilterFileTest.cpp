/*
 * Checks the text file format for filter trees. writeFilter then readFilter must give back an
 * equal tree for every kind of node, and readFilter must accept the documented layout with
 * comments, CRLF endings and optional value texts. Every fault must throw FilterFileError naming
 * its line, with control bytes in the quoted text escaped so the message stays one printable line.
 * saveFilterFile and loadFilterFile add the disk side: a missing file, one over kMaxFilterFileSize
 * and a path into absent folders are refused.
 */
#include "FilterFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "FilterDescription.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

// One of each kind of condition and group the grid can make.
FilterGroup everyKind() {
    FilterGroup stations{GroupOperator::Or, {equal(kStation, small(2)), equal(kStation, small(3))}};
    // The empty not-or group inside checks that a group with no children survives the round trip.
    FilterGroup notAreas{GroupOperator::NotAnd,
                         {equal(kArea, small(1)), FilterGroup{GroupOperator::NotOr, {}}}};
    // The value holds a quote, a backslash, a CR, an LF and a tab, each of which must come back
    // unchanged from inside a quoted text.
    FilterCondition renamed = equal(kPrompt, text("Say \"hi\" \\ bye\r\n\tnext line"));
    // valueText differs from what the value would display, so the file must store both.
    renamed.valueText = QStringLiteral("a ; made-up [text]");
    // The huge and the tiny number in the in list need enough written digits to read back equal.
    // small(-7) checks a negative small integer, and the kTime comparison takes a text value.
    return {GroupOperator::And,
            {equal(kPosMode, text("Tabs")), stations, notAreas, renamed,
             FilterCondition::blank(kEmpName), FilterCondition::notBlank(kEmpName),
             FilterCondition::compare(kButton, FilterOperator::Like, text("%VOID%")),
             FilterCondition::compare(kButton, FilterOperator::NotLike, text("Zo\xEB_")),
             // LIKE matches a number's or a date's display text: its pattern is a text.
             FilterCondition::compare(kTransNo, FilterOperator::Like, text("%77%")),
             FilterCondition::compare(kEmpNo, FilterOperator::NotLike, text("1_")),
             FilterCondition::compare(kDate, FilterOperator::Like, text("%/12/2026")),
             FilterCondition::between(kOrderNo, number(100), number(200.25)),
             FilterCondition::between(kDate, day(2026, 1, 1), day(2026, 12, 31), true),
             FilterCondition::in(kTransNo, {number(1234567890123456.0), number(0.00001)}),
             FilterCondition::in(kEmpNo, {small(-7), small(3)}, true),
             FilterCondition::compare(kTime, FilterOperator::GreaterOrEqual, text("10:00:00")),
             FilterCondition::inPeriod(kDate, DatePeriod::EarlierThisMonth)}};
}

TEST(FilterFile, writesAndReadsBackEveryKindOfConditionAndGroup) {
    const FilterGroup root = everyKind();
    const std::string written = writeFilter(root);
    // rfind at position 0 can match only at the start, so this asserts the file opens with the
    // version line and then the root group's kind.
    EXPECT_EQ(written.rfind("clavix-filter 1\ngroup and\n", 0), 0u) << written;
    EXPECT_EQ(readFilter(written), root);
    // A default tree also writes and reads back equal, so an empty root has a form in the file.
    EXPECT_EQ(readFilter(writeFilter({})), FilterGroup{});
}

// The example exercises what the reader tolerates: a # comment line before the header, a CRLF
// ending, indentation, a trailing # comment, and a condition with no text part, whose description
// still shows 3.
TEST(FilterFile, readsTheDocumentedExample) {
    const std::string example =
        "# Tabs at stations 2 and 3\n"
        "clavix-filter 1\n"
        "group and\r\n"
        "  condition TRANS_TYPE equal \"Tabs\" text \"Tabs\"\n"
        "  group or\n"
        "    condition BTN_STN equal 2 text \"2\"\n"
        "    condition BTN_STN equal 3   # the bar\n"
        "  end\n"
        "end\n";
    // Describing the tree checks that the file's TRANS_TYPE and BTN_STN resolve to the POS Mode
    // and Station columns.
    EXPECT_EQ(filterDescription(criteriaOf(readFilter(example))),
              "(POS Mode = Tabs) and ((Station = 2) or (Station = 3))");
}

TEST(FilterFile, aBadFileNamesItsLine) {
    const std::string head = "clavix-filter 1\ngroup and\n";
    // Values are checked against their column: 70000 is no Station value, 1e5, nan and inf are no
    // Order No. value, and 2026-02-30 is no day. between, in and one-value operators each get
    // their own count check. The in-with-null case passes on the validator's own blank-value
    // message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1: the file is empty"},
        {"clavix-filter 2\n", "line 1: version 2 is not one this program reads"},
        {"filter 1\ngroup and\nend\n", "line 1: the file does not start with"},
        {head, "line 2: the file ends before its outermost group is closed"},
        {head + "end\nend\n", "line 4: nothing may follow"},
        {head + "end\ngroup or\n", "line 4: nothing may follow"},
        {"clavix-filter 1\nend\n", "line 2: \"end\" closes no group"},
        {"clavix-filter 1\ncondition BTN_STN equal 2\n", "line 2: a condition must stand inside"},
        {head + "group xor\n", "line 3: unknown group kind \"xor\""},
        {head + "condition BTN_FOO equal 2\n", "line 3: there is no grid column"},
        {head + "condition BTN_STN equals 2\n", "line 3: unknown operator \"equals\""},
        {head + "condition BTN_STN equal \"2\"\n", "line 3: not a value of the column"},
        {head + "condition BTN_STN equal 70000\n", "line 3: not a value of the column"},
        {head + "condition BTN_BILLNO equal 1e5\n", "line 3: not a value of the column"},
        {head + "condition BTN_DATE equal 2026-02-30\n", "line 3: not a value of the column"},
        {head + "condition BTN_NAME equal Tabs\n", "line 3: a text value must be quoted"},
        {head + "condition BTN_NAME equal \"Tabs\n", "line 3: a quoted text is not closed"},
        {head + "condition BTN_NAME equal \"a\\b\"\n", "line 3: only \\\", \\\\, \\n, \\r and"},
        {head + "condition BTN_NAME equal \"a\\", "line 3: only \\\", \\\\, \\n, \\r and"},
        {head + "condition BTN_BILLNO equal nan\n", "line 3: not a value of the column"},
        {head + "condition BTN_BILLNO equal inf\n", "line 3: not a value of the column"},
        {head + "condition BTN_NAME equal \"\xE2\x9C\x93\"\n", "line 3: the text"},
        {head + "condition BTN_BILLNO between 100\n", "line 3: a between condition needs two"},
        {head + "condition BTN_BILLNO between 100 null\n", "line 3: a between condition needs"},
        {head + "condition BTN_BILLNO in\n", "line 3: an in condition needs at least one"},
        {head + "condition BTN_BILLNO equal 1 2\n", "line 3: the operator takes one value"},
        {head + "condition BTN_BILLNO less null\n", "line 3: only equal and not-equal take null"},
        {head + "condition BTN_BILLNO like 5\n", "line 3: a text value must be quoted: 5"},
        {head + "condition BTN_STN in 1 null\n", "line 3: The condition on Station has a blank"},
        {head + "condition BTN_STN period today\n", "line 3: relative dates apply to BTN_DATE"},
        {head + "condition BTN_DATE period someday\n", "line 3: unknown date period"},
        {head + "condition BTN_NAME equal \"a\" text b\n", "line 3: the value text must be"},
        {head + "condition BTN_STN\n", "line 3: a condition needs a field and an operator"},
        {head + "stop\n", "line 3: unknown line \"stop\""},
        {"clavix-filter 1\n\xFF\xFE\n", "not UTF-8"},
    };
    // A file that reads without an error fails that case, and the loop goes on with the next.
    for (const auto& [content, message] : cases) {
        SCOPED_TRACE(content);
        try {
            readFilter(content);
            ADD_FAILURE() << "read without an error";
        } catch (const FilterFileError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(FilterFile, refusesGroupsNestedDeeperThanAnyUserBuilds) {
    std::string content = "clavix-filter 1\n";
    for (int depth = 0; depth < 40; ++depth) {
        content += "group or\n";
    }
    try {
        readFilter(content);
        FAIL() << "read without an error";
    } catch (const FilterFileError& error) {
        // EXPECT_STREQ pins the whole message, its Filter file, line N: prefix included.
        EXPECT_STREQ(error.what(), "Filter file, line 34: groups nest too deep");
    }
}

// A NUL would end the message mid-word, a line break would start a line of its own.
TEST(FilterFile, showsTheFilesControlCharactersEscaped) {
    // The first string is given its length, 27, so the embedded NUL is kept. A control byte shows
    // as \x and two upper-case hex digits. A CR inside a line, unlike one before its LF, stays
    // part of the line and shows as \r.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("clavix-filter 1\ngroup a\0nd\n", 27),
         "Filter file, line 2: unknown group kind \"a\\x00nd\""},
        {"clavix-filter 1\ngroup and\n  condition BTN_NAME eq\x1Bual \"x\"\n",
         "Filter file, line 3: unknown operator \"eq\\x1Bual\""},
        {"clavix-filter 1\ngroup and\n  condition BTN_NAME equal \"x\" text \"x\"\n"
         "  odd\rline\n",
         "Filter file, line 4: unknown line \"  odd\\rline\""},
    };
    for (const auto& [content, message] : cases) {
        try {
            readFilter(content);
            ADD_FAILURE() << "read without an error";
        } catch (const FilterFileError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(FilterFile, savesAndLoadsFilesAndRefusesWhatIsNoFilterFile) {
    clavix::testing::TempFolder folder;
    const FilterGroup root = everyKind();
    saveFilterFile(folder / "voids.flt", root);
    // The saved file must load back equal to the tree that was saved.
    EXPECT_EQ(loadFilterFile(folder / "voids.flt"), root);

    EXPECT_THROW(loadFilterFile(folder / "missing.flt"), FilterFileError);
    {
        // The block closes the stream so the file is complete on disk before it is loaded; the
        // header's 16 bytes put it over kMaxFilterFileSize.
        std::ofstream big(folder / "big.flt", std::ios::binary);
        big << "clavix-filter 1\n" << std::string(kMaxFilterFileSize, '#');
    }
    EXPECT_THROW(loadFilterFile(folder / "big.flt"), FilterFileError);
    // Saving into folders that do not exist must throw FilterFileError itself, not some other
    // exception.
    EXPECT_THROW(saveFilterFile(folder / "no" / "such" / "folder.flt", root), FilterFileError);
}

}  // namespace
}  // namespace clavix::testing
