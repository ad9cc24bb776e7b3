/*
 * Checks validateFilter, which walks a filter tree and throws std::invalid_argument with a
 * user-facing message at a node that does not fit the model. It also checks the LogGridEngine
 * calls that take a tree. Each bad condition sits two groups down, to show the walk reaches nested
 * nodes, and the depth limit is probed at its edge. The engine test shows that a refused tree
 * leaves the criteria, recent filters, visible rows and signals as they were.
 */
#include "FilterValidation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

using Op = FilterOperator;

// Builds a condition straight from its fields, bypassing the factory functions, so any number or
// kind of values can be given; the period and value text are fixed.
FilterCondition raw(int column, Op op, std::vector<Value> values) {
    return {column, op, std::move(values), DatePeriod::Today, QStringLiteral("x")};
}

// Returns the message of the invalid_argument, or accepted; any other exception escapes and fails
// the test.
std::string rejection(const FilterGroup& root) {
    try {
        validateFilter(root);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "accepted";
}

TEST(FilterValidation, rejectsConditionsThatDoNotFitTheModelWithAMessage) {
    // Casting 99 and 42 gives a period and an operator outside the named enum values.
    FilterCondition period = FilterCondition::inPeriod(kDate, DatePeriod::Today);
    period.period = static_cast<DatePeriod>(99);
    FilterCondition unknownOp = equal(kStation, small(1));
    unknownOp.op = static_cast<Op>(42);
    // Every value is checked, not only the first: the Date between fails on its second bound, and
    // the Area in on the null after a valid 1. Column 11 is not a grid column, so its message
    // gives the number.
    const struct {
        FilterCondition condition;
        std::string message;
    } cases[] = {
        {raw(kOrderNo, Op::Between, {number(100)}),
         "The condition on Order No. needs two bounds, a low and a high one"},
        {raw(kOrderNo, Op::NotBetween, {number(1), number(2), number(3)}),
         "The condition on Order No. needs two bounds, a low and a high one"},
        {raw(kStation, Op::In, {}), "The condition on Station needs at least one value"},
        {raw(kStation, Op::NotIn, {}), "The condition on Station needs at least one value"},
        {raw(kStation, Op::Equal, {}), "The condition on Station needs exactly one value"},
        {raw(kStation, Op::Less, {small(1), small(2)}),
         "The condition on Station needs exactly one value"},
        {raw(kDate, Op::InDatePeriod, {day(2026, 1, 1)}),
         "The condition on Date takes no value for a relative date"},
        {raw(kTime, Op::InDatePeriod, {}),
         "The condition on Time cannot use a relative date; only Date can"},
        {period, "The condition on Date has an unknown relative date"},
        {unknownOp, "The condition on Station has an unknown operator"},
        {raw(kStation, Op::Equal, {text("2")}),
         "The condition on Station needs a number as its value"},
        {raw(kDate, Op::Between, {day(2026, 1, 1), number(5)}),
         "The condition on Date needs a date as its value"},
        {raw(kPosMode, Op::In, {text("Tabs"), small(3)}),
         "The condition on POS Mode needs a text as its value"},
        {raw(kOrderNo, Op::Like, {number(1)}),
         "The condition on Order No. needs a text as its LIKE pattern"},
        {raw(kPrompt, Op::Like, {Value()}),
         "The condition on POS Prompt has a blank value, which only = and <> take"},
        {raw(kOrderNo, Op::Less, {Value()}),
         "The condition on Order No. has a blank value, which only = and <> take"},
        {raw(kArea, Op::In, {small(1), Value()}),
         "The condition on Area has a blank value, which only = and <> take"},
        {raw(11, Op::Equal, {small(1)}), "There is no grid column 11"},
    };
    for (const auto& [condition, message] : cases) {
        // Deep in the tree as at its top.
        const FilterGroup nested{
            GroupOperator::Or,
            {equal(kStation, small(1)), FilterGroup{GroupOperator::NotAnd, {condition}}}};
        EXPECT_EQ(rejection(nested), message);
    }
}

TEST(FilterValidation, acceptsEveryShapeTheModelHas) {
    // Every accepted shape at once under a not-or root: a small integer on the number column Order
    // No., LIKE on a date, an empty text in an in list, which is not a blank, and an empty and
    // group.
    const FilterGroup root{GroupOperator::NotOr,
                           {FilterCondition::blank(kEmpName), FilterCondition::notBlank(kOrderNo),
                            FilterCondition::compare(kOrderNo, Op::LessOrEqual, small(7)),
                            FilterCondition::compare(kTransNo, Op::Greater, number(2.5)),
                            FilterCondition::compare(kDate, Op::Like, text("12/%")),
                            FilterCondition::between(kDate, day(2026, 1, 1), day(2026, 2, 1), true),
                            FilterCondition::in(kPosMode, {text("Tabs"), text("")}),
                            FilterCondition::inPeriod(kDate, DatePeriod::EarlierThisYear),
                            FilterGroup{GroupOperator::And, {}}}};
    EXPECT_EQ(rejection(root), "accepted");
}

TEST(FilterValidation, rejectsUnknownGroupKindsAndNestingBeyondTheLimit) {
    EXPECT_EQ(rejection({static_cast<GroupOperator>(7), {}}),
              "The filter has a group of an unknown kind");
    FilterGroup deep;
    // The starting group counts as one level and the loop wraps it kMaxFilterDepth minus 1 times,
    // so deep sits exactly at the limit and one more wrap is refused. The message spells the limit
    // as 64, so this check holds only while kMaxFilterDepth is 64.
    for (int depth = 1; depth < kMaxFilterDepth; ++depth) {
        deep = FilterGroup{GroupOperator::And, {std::move(deep)}};
    }
    EXPECT_EQ(rejection(deep), "accepted");
    EXPECT_EQ(rejection({GroupOperator::And, {std::move(deep)}}),
              "The filter nests its groups more than 64 deep");
}

// Once filters come from files and the builder a faulty tree is user input: it is refused
// before the filter, the recent filters or the rows change.
TEST(FilterValidation, everyEngineCallThatTakesATreeRefusesAFaultyOneAndChangesNothing) {
    // Two rows, with order numbers 100 and 150.
    auto table = makeSessionTable({{.billNo = number(100)}, {.billNo = number(150)}});
    LogGridEngine engine(*table);
    // These three calls leave a state to compare against: one recent filter and the filter
    // switched off, which before then snapshots.
    engine.checkColumnValues(kOrderNo, {number(100)});
    engine.rememberFilter(engine.criteria().root);
    engine.setFilterActive(false);
    const FilterCriteria before = engine.criteria();
    const FilterCondition oneBound = raw(kOrderNo, Op::Between, {number(100)});
    int changes = 0;
    // Counts every visibleRowsChanged emission; no refused call may emit one.
    QObject::connect(&engine, &LogGridEngine::visibleRowsChanged, [&changes] { ++changes; });

    EXPECT_THROW(engine.setFilter({GroupOperator::And, {oneBound}}), std::invalid_argument);
    EXPECT_THROW(engine.setColumnConditions(kOrderNo, {GroupOperator::And, {oneBound}}),
                 std::invalid_argument);
    // A column's conditions must be on that column, so a well-formed Order No. condition given for
    // Station is refused.
    EXPECT_THROW(
        engine.setColumnConditions(kStation, {GroupOperator::Or, {equal(kOrderNo, number(1))}}),
        std::invalid_argument);
    // The text 100 is not a value of the number column Order No.
    EXPECT_THROW(engine.checkColumnValues(kOrderNo, {text("100")}), std::invalid_argument);
    EXPECT_THROW(engine.rememberFilter({GroupOperator::And, {oneBound}}), std::invalid_argument);

    // After five refused calls the criteria, the single recent filter and both visible rows are
    // unchanged.
    EXPECT_EQ(engine.criteria(), before);
    EXPECT_EQ(engine.recentFilters().size(), 1u);
    EXPECT_EQ(engine.visibleRowCount(), 2);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace clavix::testing
