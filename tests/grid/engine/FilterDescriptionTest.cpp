/*
 * Checks the sentence filterDescription builds from filter criteria. One table pairs trees with
 * their exact expected text. Two further tests cover a condition's stored value text, which
 * replaces its values in the sentence, and an empty nested group.
 */
#include "FilterDescription.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace clavix::testing {
namespace {

// One row of the table: name only labels a failure through SCOPED_TRACE, root is the tree to
// describe and expected is the exact sentence.
struct DescriptionCase {
    const char* name;
    FilterGroup root;
    const char* expected;
};

// The rows show the rules. An empty root reads <Filter is Empty>. The root's children are joined
// without outer brackets, while each condition and each nested group gets its own. Blank and not
// blank read = blank and <> blank. A not-or or not-and group is written not (...), an in list is
// comma separated, and dates print as month/day/two-digit year, so day(2026, 12, 1) shows as
// 12/1/26.
TEST(FilterDescription, describesEveryCaseOfTheTable) {
    const std::vector<DescriptionCase> cases{
        {"empty", {GroupOperator::And, {}}, "<Filter is Empty>"},
        {"one condition",
         {GroupOperator::And, {equal(kPosMode, text("Tabs"))}},
         "(POS Mode = Tabs)"},
        {"two conditions",
         {GroupOperator::And, {equal(kPosMode, text("Tabs")), equal(kStation, small(3))}},
         "(POS Mode = Tabs) and (Station = 3)"},
        {"nested or group",
         {GroupOperator::And,
          {FilterGroup{GroupOperator::Or, {equal(kStation, small(2)), equal(kStation, small(3))}}}},
         "((Station = 2) or (Station = 3))"},
        {"blank",
         {GroupOperator::And, {FilterCondition::blank(kEmpName)}},
         "(Employee Name = blank)"},
        {"not blank",
         {GroupOperator::And, {FilterCondition::notBlank(kEmpName)}},
         "(Employee Name <> blank)"},
        {"nested and group",
         {GroupOperator::And,
          {FilterGroup{
              GroupOperator::And,
              {FilterCondition::compare(kOrderNo, FilterOperator::GreaterOrEqual, number(100)),
               FilterCondition::compare(kOrderNo, FilterOperator::LessOrEqual, number(200))}}}},
         "((Order No. >= 100) and (Order No. <= 200))"},
        {"like",
         {GroupOperator::And,
          {FilterCondition::compare(kPrompt, FilterOperator::Like, text("%VOID%"))}},
         "(POS Prompt LIKE %VOID%)"},
        {"between",
         {GroupOperator::And, {FilterCondition::between(kOrderNo, number(100), number(200))}},
         "(Order No. between 100 and 200)"},
        {"not-or root",
         {GroupOperator::NotOr, {equal(kArea, small(1)), equal(kArea, small(2))}},
         "not ((Area = 1) or (Area = 2))"},
        {"relative date",
         {GroupOperator::And, {FilterCondition::inPeriod(kDate, DatePeriod::Today)}},
         "(Date is today)"},
        {"not-and nested in or",
         {GroupOperator::Or,
          {equal(kArea, small(1)),
           FilterGroup{
               GroupOperator::NotAnd,
               {equal(kStation, small(2)),
                FilterCondition::compare(kPrompt, FilterOperator::NotLike, text("%SALE"))}}}},
         "(Area = 1) or (not ((Station = 2) and (POS Prompt NOT LIKE %SALE)))"},
        {"in and not between",
         {GroupOperator::And,
          {FilterCondition::in(kStation, {small(1), small(4), small(7)}),
           FilterCondition::between(kDate, day(2026, 12, 1), day(2026, 12, 11), true)}},
         "(Station in (1, 4, 7)) and (Date not between 12/1/26 and 12/11/26)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turning the QString into std::string lets gtest print both sides of a mismatch.
        EXPECT_EQ(filterDescription(criteriaOf(c.root)).toStdString(), c.expected);
    }
}

TEST(FilterDescription, showsTheStoredValueTextTrimmedAroundItsSeparators) {
    FilterCondition between = FilterCondition::between(kOrderNo, number(1), number(2));
    // The stored text replaces the values, which are 1 and 2 here. It is split at each semicolon
    // and each part trimmed, so " 100 ;  200 " reads 100 and 200.
    between.valueText = QStringLiteral(" 100 ;  200 ");
    FilterCondition in = FilterCondition::in(kButton, {text("a")}, true);
    // The trailing semicolon leaves an empty last part, which shows as the ", )" at the end of the
    // list; the value a never appears.
    in.valueText = QStringLiteral("CASH ; VISA;  ");
    FilterCondition stored = equal(kButton, text("CASH"));
    stored.valueText = QStringLiteral("[Cash]");
    // false switches the filter off, yet the description is still made from the tree.
    const FilterCriteria criteria = criteriaOf({GroupOperator::And, {between, in, stored}}, false);

    EXPECT_EQ(filterDescription(criteria).toStdString(),
              "(Order No. between 100 and 200) and (Button Pressed not in (CASH, VISA, )) and "
              "(Button Pressed = [Cash])");
}

// An empty not-or group keeps its not and its brackets with nothing inside, giving (not ()).
TEST(FilterDescription, givesAnEmptyGroupItsBracketsAndNothingElse) {
    const FilterCriteria criteria = criteriaOf(
        {GroupOperator::And, {equal(kArea, small(1)), FilterGroup{GroupOperator::NotOr, {}}}});

    EXPECT_EQ(filterDescription(criteria).toStdString(), "(Area = 1) and (not ())");
}

}  // namespace
}  // namespace clavix::testing
