/*
 * Tests the operator choices offered for each column kind and the round trip between typed
 * condition text and FilterCondition. The choice helper finds an operator by its words among those
 * for the column's kind. For each case, makeCondition builds a condition from the typed text and
 * filterDescription shows it. operatorIndexOf then finds its operator again, and conditionEditText
 * gives text that rebuilds an equal condition.
 */
#include "ConditionOperators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "FilterDescription.h"

namespace clavix::testing {
namespace {

ConditionOperator choice(int column, const char* words) {
    const auto choices = conditionOperators(columnKind(column));
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [words](const auto& c) { return c.words == words; });
    // Throwing rather than returning a default makes wrong words fail the test at once, with those
    // words in the message.
    if (found == choices.end()) {
        throw std::invalid_argument(std::string("no operator ") + words);
    }
    return *found;
}

TEST(ConditionOperators, offerWhatSuitsTheColumnsKind) {
    const auto has = [](int column, const char* words) {
        const auto choices = conditionOperators(columnKind(column));
        return std::any_of(choices.begin(), choices.end(),
                           [words](const auto& c) { return c.words == words; });
    };
    // LIKE is offered for text columns but not for numbers or dates, and week periods only for
    // dates.
    EXPECT_TRUE(has(kPrompt, "is like"));
    EXPECT_FALSE(has(kOrderNo, "is like"));
    EXPECT_FALSE(has(kDate, "is like"));
    EXPECT_TRUE(has(kDate, "is last week"));
    EXPECT_FALSE(has(kStation, "is last week"));
    EXPECT_TRUE(has(kStation, "is between"));
    EXPECT_TRUE(has(kEmpName, "is blank"));
}

TEST(ConditionOperators, makeConditionsFromTypedTextsThatReadBackTheSame) {
    struct Case {
        int column;
        const char* words;
        const char* typed;
        const char* described;
    };
    // Typed text is trimmed for numbers, so " 2 " gives 2, but kept as typed for text, so "
    // padded" keeps its space. "Between" takes two values split by ';', "not in" takes any number
    // of them, and the blank and period operators ignore the typed text.
    const std::vector<Case> cases = {
        {kStation, "equals", " 2 ", "(Station = 2)"},
        {kOrderNo, "is greater than", "1234.5", "(Order No. > 1234.5)"},
        {kPrompt, "is like", "%VOID%", "(POS Prompt LIKE %VOID%)"},
        {kPrompt, "equals", " padded", "(POS Prompt =  padded)"},
        {kOrderNo, "is between", "100; 200", "(Order No. between 100 and 200)"},
        {kArea, "is not in", "1;2;3", "(Area not in (1, 2, 3))"},
        {kDate, "is less than", "12/11/26", "(Date < 12/11/26)"},
        {kEmpName, "is blank", "ignored", "(Employee Name = blank)"},
        {kEmpName, "is not blank", "", "(Employee Name <> blank)"},
        {kDate, "is this month", "", "(Date is this month)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const FilterCondition condition =
            makeCondition(c.column, choice(c.column, c.words), c.typed);
        // A one-condition And group describes as just that condition in brackets.
        EXPECT_EQ(filterDescription(criteriaOf({GroupOperator::And, {condition}})), c.described);
        const auto choices = conditionOperators(columnKind(c.column));
        EXPECT_EQ(choices[operatorIndexOf(condition)].words, c.words);
        // Saving a condition's edit text unchanged must rebuild an equal condition.
        EXPECT_EQ(makeCondition(c.column, choices[operatorIndexOf(condition)],
                                conditionEditText(condition)),
                  condition);
    }
}

TEST(ConditionOperators, refuseTextsThatGiveNoValueOfTheColumn) {
    // Each text fails to give a value of its column: a word for a small int, one or three parts
    // for "between", a month past 12, and a character the prompt column's LIKE refuses.
    EXPECT_THROW(makeCondition(kStation, choice(kStation, "equals"), "two"), std::invalid_argument);
    EXPECT_THROW(makeCondition(kOrderNo, choice(kOrderNo, "is between"), "100"),
                 std::invalid_argument);
    EXPECT_THROW(makeCondition(kOrderNo, choice(kOrderNo, "is between"), "1;2;3"),
                 std::invalid_argument);
    EXPECT_THROW(makeCondition(kDate, choice(kDate, "equals"), "31/31/26"), std::invalid_argument);
    EXPECT_THROW(makeCondition(kPrompt, choice(kPrompt, "is like"), "\u2713"),
                 std::invalid_argument);
}

}  // namespace
}  // namespace clavix::testing
