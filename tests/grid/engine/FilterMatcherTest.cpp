/*
 * Checks matchingRecords, which turns filter criteria into a RowMask over a table's bound columns.
 * The fixture's six rows include a null row and rows outside this week and this year, and passing
 * lists the rows a mask lets through. The first tests compare those lists with hand-worked
 * expectations. Randomized tests then compare the per-column scans, and the merged equal and in
 * lists of a group, with conditionMatches applied row by row, so a fast path that drifts from the
 * one-value rule fails.
 */
#include "FilterMatcher.h"

#include <gtest/gtest.h>

#include <random>

#include "EngineFixture.h"
#include "FilterDescription.h"

namespace clavix::testing {
namespace {

// Rows by index: 0 and 4 are Tabs at station 2, 1 is tabs at station 3, 2 is Tables at station 10,
// 3 is all nulls from its empty initializer, and 5 is the only row dated 2025. Rows 3 to 5 have no
// employee name.
class FilterMatcherTest : public ::testing::Test {
protected:
    // Friday 2026-12-11; row 4 falls on Sunday 2026-12-06, which only a week starting on
    // Sunday counts as this week.
    std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.date = day(2026, 12, 11),
         .stn = small(2),
         .billNo = number(100),
         .prompt = text("VOID ITEM"),
         .empName = text("Ann"),
         .transType = text("Tabs")},
        {.date = day(2026, 12, 10),
         .stn = small(3),
         .billNo = number(150),
         .prompt = text("void"),
         .empName = text("ann"),
         .transType = text("tabs")},
        {.date = day(2026, 12, 7),
         .stn = small(10),
         .billNo = number(200),
         .prompt = text(""),
         .empName = text("Bob"),
         .transType = text("Tables")},
        {},
        {.date = day(2026, 12, 6),
         .stn = small(2),
         .billNo = number(201),
         .prompt = text("X"),
         .transType = text("Tabs")},
        {.date = day(2025, 12, 31),
         .stn = small(1),
         .billNo = number(99.5),
         .prompt = text("XY"),
         .transType = text("Delivery / Quick Srv")},
    });
    // The second field is the first day of the week; with 1 this week runs Monday 12/7 to Sunday
    // 12/13, and last week ends on 12/6, the date of row 4 alone.
    FilterClock mondayWeek{Date::fromYmd(2026, 12, 11), 1};

    // The expected lists are ascending, so they rely on forEachSet visiting rows in index order.
    std::vector<std::size_t> passing(const FilterCriteria& criteria,
                                     const FilterClock& clock) const {
        std::vector<std::size_t> rows;
        matchingRecords(BoundColumns(*table), criteria, clock).forEachSet([&](std::size_t row) {
            rows.push_back(row);
        });
        return rows;
    }
    // A single node is wrapped in an and root with the filter on and matched on the Monday-week
    // clock.
    std::vector<std::size_t> passing(FilterNode node) const {
        return passing(criteriaOf({GroupOperator::And, {std::move(node)}}), mondayWeek);
    }
};

using Rows = std::vector<std::size_t>;

// Shorthand for a condition with one comparison value.
FilterCondition cond(int column, FilterOperator op, Value value) {
    return FilterCondition::compare(column, op, std::move(value));
}

// Worked case: Order No. holds 100, 150, 200, null, 201 and 99.5, so Less 150 passes rows 0, 3 and
// 5. NotBetween, NotIn and NotLike all pass the null row 3, while Like % leaves it out.
TEST_F(FilterMatcherTest, followsTheRulesOfComparingValues) {
    using Op = FilterOperator;
    // Less Tabs lets Tables through because l sorts before s, and Delivery because D sorts before
    // T. Like _ takes only the one-letter X, Like % also takes the empty prompt of row 2, and
    // 12/1_/26 catches 12/11/26 and 12/10/26 but not 12/7/26.
    const std::vector<std::pair<FilterCondition, Rows>> cases{
        // A null is below every value: less lets it through, greater does not.
        {cond(kOrderNo, Op::Less, number(150)), {0, 3, 5}},
        {cond(kOrderNo, Op::Greater, number(150)), {2, 4}},
        {cond(kOrderNo, Op::LessOrEqual, number(150)), {0, 1, 3, 5}},
        {cond(kOrderNo, Op::GreaterOrEqual, number(201)), {4}},
        {FilterCondition::between(kOrderNo, number(100), number(200)), {0, 1, 2}},
        {FilterCondition::between(kOrderNo, number(100), number(200), true), {3, 4, 5}},
        // A value of another kind cannot be compared and counts as below.
        {cond(kOrderNo, Op::Equal, text("abc")), {}},
        {cond(kOrderNo, Op::Less, text("abc")), {0, 1, 2, 3, 4, 5}},
        {cond(kOrderNo, Op::Greater, text("abc")), {}},
        {cond(kDate, Op::Less, number(5)), {0, 1, 2, 3, 4, 5}},
        // Small integers and floats compare by value.
        {cond(kStation, Op::Equal, number(2.0)), {0, 4}},
        {cond(kOrderNo, Op::Equal, small(100)), {0}},
        {FilterCondition::in(kStation, {small(2), small(10)}), {0, 2, 4}},
        {FilterCondition::in(kStation, {small(2), small(10)}, true), {1, 3, 5}},
        // Texts: exact, case-sensitive, by character code (upper case before lower case).
        {cond(kPosMode, Op::Equal, text("Tabs")), {0, 4}},
        {cond(kPosMode, Op::Equal, text("tabs")), {1}},
        {cond(kPosMode, Op::NotEqual, text("Tabs")), {1, 2, 3, 5}},
        {cond(kPosMode, Op::Less, text("Tabs")), {2, 3, 5}},
        {cond(kPosMode, Op::GreaterOrEqual, text("a")), {1}},
        {FilterCondition::blank(kEmpName), {3, 4, 5}},
        {FilterCondition::notBlank(kEmpName), {0, 1, 2}},
        // LIKE covers the whole text, case-sensitive; null is no text.
        {cond(kPrompt, Op::Like, text("%")), {0, 1, 2, 4, 5}},
        {cond(kPrompt, Op::Like, text("_")), {4}},
        {cond(kPrompt, Op::Like, text("X_")), {5}},
        {cond(kPrompt, Op::Like, text("%VOID%")), {0}},
        {cond(kPrompt, Op::Like, text("VOID")), {}},
        {cond(kPrompt, Op::NotLike, text("%VOID%")), {1, 2, 3, 4, 5}},
        {cond(kOrderNo, Op::Like, text("1%")), {0, 1}},
        {cond(kDate, Op::Like, text("12/1_/26")), {0, 1}},
        // Dates by day.
        {cond(kDate, Op::Equal, day(2026, 12, 10)), {1}},
        {cond(kDate, Op::Greater, day(2026, 12, 7)), {0, 1}},
        {FilterCondition::inPeriod(kDate, DatePeriod::Today), {0}},
        {FilterCondition::inPeriod(kDate, DatePeriod::ThisWeek), {0, 1, 2}},
        {FilterCondition::inPeriod(kDate, DatePeriod::LastWeek), {4}},
        {FilterCondition::inPeriod(kDate, DatePeriod::ThisYear), {0, 1, 2, 4}},
        {FilterCondition::inPeriod(kDate, DatePeriod::LastYear), {5}},
    };
    for (const auto& [condition, expected] : cases) {
        // conditionText labels a failing case with the condition in its display form.
        SCOPED_TRACE(conditionText(condition).toStdString());
        EXPECT_EQ(passing(condition), expected);
    }
}

TEST_F(FilterMatcherTest, countsTheWeekFromTheGivenFirstDay) {
    // With 7, Sunday, as the first day, this week runs 12/6 to 12/12 and takes in row 4, which
    // leaves last week, 11/29 to 12/5, empty.
    const FilterClock sundayWeek{Date::fromYmd(2026, 12, 11), 7};
    const auto inPeriod = [](DatePeriod period) {
        return criteriaOf({GroupOperator::And, {FilterCondition::inPeriod(kDate, period)}});
    };

    EXPECT_EQ(passing(inPeriod(DatePeriod::ThisWeek), sundayWeek), (Rows{0, 1, 2, 4}));
    EXPECT_EQ(passing(inPeriod(DatePeriod::LastWeek), sundayWeek), Rows{});
    // Yesterday of Tuesday 12/8 is 12/7, the date of row 2 alone.
    EXPECT_EQ(passing(inPeriod(DatePeriod::Yesterday), FilterClock{Date::fromYmd(2026, 12, 8), 1}),
              Rows{2});
}

TEST_F(FilterMatcherTest, combinesChildrenByTheGroupOperator) {
    const FilterNode station2 = equal(kStation, small(2));
    const FilterNode station3 = equal(kStation, small(3));
    const FilterNode tabs = equal(kPosMode, text("Tabs"));
    // station2 passes rows 0 and 4, station3 row 1 and tabs rows 0 and 4. A not kind inverts the
    // whole combination, null row included. In the last case the not-or of tabs leaves 1, 2, 3 and
    // 5, none at station 2, so only station3's row 1 passes.
    const std::vector<std::pair<FilterGroup, Rows>> cases{
        {{GroupOperator::And, {station2, tabs}}, {0, 4}},
        {{GroupOperator::Or, {station3, tabs}}, {0, 1, 4}},
        {{GroupOperator::NotAnd, {station2, tabs}}, {1, 2, 3, 5}},
        {{GroupOperator::NotOr, {station2, station3}}, {2, 3, 5}},
        // A group without a child is true, whatever its operator.
        {{GroupOperator::And, {station2, FilterGroup{GroupOperator::Or, {}}}}, {0, 4}},
        {{GroupOperator::And, {station2, FilterGroup{GroupOperator::NotOr, {}}}}, {0, 4}},
        {{GroupOperator::Or,
          {station3,
           FilterGroup{GroupOperator::And, {station2, FilterGroup{GroupOperator::NotOr, {tabs}}}}}},
         {1}},
    };
    for (const auto& [root, expected] : cases) {
        SCOPED_TRACE(groupText(root).toStdString());
        EXPECT_EQ(passing(criteriaOf(root), mondayWeek), expected);
    }
}

TEST_F(FilterMatcherTest, letsEveryRecordThroughWhenEmptyOrSwitchedOff) {
    const Rows all{0, 1, 2, 3, 4, 5};
    // An empty root passes every row, here even with the or operator.
    EXPECT_EQ(passing(criteriaOf({GroupOperator::Or, {}}), mondayWeek), all);
    // false switches the filter off, so a condition no row meets still leaves all six.
    EXPECT_EQ(
        passing(criteriaOf({GroupOperator::And, {equal(kStation, small(99))}}, false), mondayWeek),
        all);
}

TEST_F(FilterMatcherTest, aColumnMissingFromTheTableHoldsOnlyNulls) {
    // The table has only the Station column, so conditions on POS Mode must read a null in every
    // row.
    WorkingTable other("vtblBTN", {{"BTN_STN", FieldKind::SmallInt, 0}});
    other.Open();
    other.AppendRecord({small(2)});
    other.AppendRecord({});
    const auto count = [&](FilterCondition c) {
        return matchingRecords(BoundColumns(other),
                               criteriaOf({GroupOperator::And, {std::move(c)}}), mondayWeek)
            .count();
    };

    // Both rows are blank for the absent POS Mode column and neither equals Tabs; only the second
    // row, appended empty, is blank for Station.
    EXPECT_EQ(count(FilterCondition::blank(kPosMode)), 2u);
    EXPECT_EQ(count(equal(kPosMode, text("Tabs"))), 0u);
    EXPECT_EQ(count(FilterCondition::blank(kStation)), 1u);
}

// The per-column scans must give what the rule for one value gives, for every operator and
// kind, nulls and values of other kinds included.
TEST(FilterMatcher, scansAgreeWithTheRuleForOneValue) {
    // A fixed seed makes every run draw the same values, so a failure repeats.
    std::mt19937 random(7);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const std::vector<const char*> words{"Tabs", "tabs", "Tables", "", "VOID", "Vo", "\x80uro"};
    const auto anyValue = [&](int column) -> Value {
        // About one value in six is null, so nulls reach every operator.
        if (pick(6) == 0) {
            return {};
        }
        // Ranges are kept small so values repeat across rows and conditions: stations -2 to 4,
        // order numbers 0 to 4 in halves, days 12/1 to 12/12, and the seven words above.
        switch (column) {
            case kStation:
                return small(pick(7) - 2);
            case kOrderNo:
                return number(pick(9) * 0.5);
            case kDate:
                return day(2026, 12, 1 + pick(12));
            default:
                return text(words[static_cast<std::size_t>(pick(7))]);
        }
    };
    const std::vector<int> columns{kStation, kOrderNo, kDate, kPosMode};
    auto table = makeSessionTable();
    for (int row = 0; row < 300; ++row) {
        append(*table, {.date = anyValue(kDate),
                        .stn = anyValue(kStation),
                        .billNo = anyValue(kOrderNo),
                        .transType = anyValue(kPosMode)});
    }
    const BoundColumns bound(*table);
    const FilterClock clock{Date::fromYmd(2026, 12, 9), 1};
    for (int round = 0; round < 400; ++round) {
        const int column = columns[static_cast<std::size_t>(pick(4))];
        // Condition values come from any column, so kinds mix.
        const auto value = [&] { return anyValue(columns[static_cast<std::size_t>(pick(4))]); };
        FilterCondition condition;
        // pick(13) draws one of the first 13 FilterOperator values. Each branch gives that
        // operator the values it takes, so every condition is well-formed.
        const auto op = static_cast<FilterOperator>(pick(13));
        if (op == FilterOperator::Between || op == FilterOperator::NotBetween) {
            condition = FilterCondition::between(column, value(), value(),
                                                 op == FilterOperator::NotBetween);
        } else if (op == FilterOperator::In || op == FilterOperator::NotIn) {
            condition = FilterCondition::in(column, {value(), value(), value()},
                                            op == FilterOperator::NotIn);
        } else if (op == FilterOperator::InDatePeriod) {
            // The aggregate order is column, operator, values, period, value text; a period
            // condition carries no values, and pick(11) indexes allDatePeriods.
            condition = {column, op, {}, allDatePeriods[static_cast<std::size_t>(pick(11))], {}};
        } else if (op == FilterOperator::Like || op == FilterOperator::NotLike) {
            // LIKE takes a text pattern on any column. 1_/% fits date texts such as 12/5/26, and
            // %a% fits texts holding a lower-case a.
            condition = {column, op, {text(pick(2) == 0 ? "%a%" : "1_/%")}, {}, {}};
        } else {
            condition = FilterCondition::compare(column, op, value());
        }
        const RowMask mask =
            matchingRecords(bound, criteriaOf({GroupOperator::And, {condition}}), clock);
        // The reference reads each row's value from the same bound column. ASSERT ends the test at
        // the first disagreement, naming the condition and the row.
        const Column& data = *bound.column(column);
        for (std::size_t row = 0; row < table->RecordCount(); ++row) {
            ASSERT_EQ(mask.test(row), conditionMatches(condition, data.value(row), clock))
                << conditionText(condition).toStdString() << " row " << row;
        }
    }
}

// A group's equal and in conditions on one column (not-equal and not-in in an and group) are
// looked up as one list; the group must still pass what its conditions one by one let through.
TEST(FilterMatcher, mergedValueListsAgreeWithTheirConditionsOneByOne) {
    // Same scheme as above with seed 11, but with fewer values, so list entries often coincide
    // with row values and with each other.
    std::mt19937 random(11);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const auto anyValue = [&](int column) -> Value {
        // A pick of 0 switches to -1, which falls to default and gives a null.
        switch (pick(6) == 0 ? -1 : column) {
            case kStation:
                return small(pick(5));
            case kOrderNo:
                return number(pick(6) * 0.5);
            case kDate:
                return day(2026, 12, 1 + pick(4));
            case kPosMode:
                return text(pick(2) == 0 ? "Tabs" : "tabs");
            default:
                return {};
        }
    };
    const std::vector<int> columns{kStation, kOrderNo, kDate, kPosMode};
    auto table = makeSessionTable();
    for (int row = 0; row < 200; ++row) {
        append(*table, {.date = anyValue(kDate),
                        .stn = anyValue(kStation),
                        .billNo = anyValue(kOrderNo),
                        .transType = anyValue(kPosMode)});
    }
    const BoundColumns bound(*table);
    const FilterClock clock{Date::fromYmd(2026, 12, 9), 1};
    const std::vector<FilterOperator> ops{FilterOperator::Equal, FilterOperator::NotEqual,
                                          FilterOperator::In, FilterOperator::NotIn,
                                          FilterOperator::Greater};
    for (int round = 0; round < 300; ++round) {
        // pick(4) draws one of the first four GroupOperator values.
        FilterGroup group{static_cast<GroupOperator>(pick(4)), {}};
        // Two columns at most, so that most conditions share one; values of any kind.
        const int first = pick(4);
        // Each condition lands on the first column or the next one round, so a group of up to six
        // conditions mostly repeats a column and its lists get merged.
        const auto column = [&] {
            return columns[static_cast<std::size_t>((first + pick(2)) % 4)];
        };
        const auto value = [&] { return anyValue(columns[static_cast<std::size_t>(pick(4))]); };
        // One to six children. greater is not one of the merged kinds named above, so it mixes a
        // separately matched condition in among them.
        for (int i = 1 + pick(6); i > 0; --i) {
            const FilterOperator op = ops[static_cast<std::size_t>(pick(5))];
            if (op == FilterOperator::In || op == FilterOperator::NotIn) {
                group.children.emplace_back(
                    FilterCondition::in(column(), {value(), value()}, op == FilterOperator::NotIn));
            } else {
                group.children.emplace_back(FilterCondition::compare(column(), op, value()));
            }
        }
        const RowMask mask = matchingRecords(bound, criteriaOf(group), clock);
        // The reference folds the children one by one: an and kind starts true and needs every
        // match, an or kind starts false and needs one, and passes != negated flips the result for
        // the not kinds.
        const bool conjunction =
            group.op == GroupOperator::And || group.op == GroupOperator::NotAnd;
        const bool negated = group.op == GroupOperator::NotAnd || group.op == GroupOperator::NotOr;
        for (std::size_t row = 0; row < table->RecordCount(); ++row) {
            bool passes = conjunction;
            for (const FilterNode& child : group.children) {
                // Every child built above is a condition, so condition() always applies here.
                const FilterCondition& c = child.condition();
                const bool matches = conditionMatches(c, bound.column(c.column)->value(row), clock);
                passes = conjunction ? passes && matches : passes || matches;
            }
            ASSERT_EQ(mask.test(row), passes != negated)
                << groupText(group).toStdString() << " row " << row;
        }
    }
}

}  // namespace
}  // namespace clavix::testing
