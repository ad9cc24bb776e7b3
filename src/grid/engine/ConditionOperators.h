#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "FilterCriteria.h"

namespace clavix {

// One operator the filter dialogs offer, in the words they show ("is less than", "is blank",
// "is last week").
struct ConditionOperator {
    QString words;
    FilterOperator op = FilterOperator::Equal;
    bool takesValue = true;  // false for blank, not blank and the relative dates
    std::optional<DatePeriod> period;

    friend bool operator==(const ConditionOperator&, const ConditionOperator&) = default;
};

// The operators that suit a column's kind: comparisons, between and in for every kind, LIKE
// for texts, blank and not blank, and the relative dates for dates.
std::vector<ConditionOperator> conditionOperators(FieldKind kind);

// A condition from an operator and the text typed or picked for its value: one value as its
// display text shows it; for between the two bounds and for in the values, separated by ";".
// Throws std::invalid_argument for a text that gives no value of the column, with a message
// that says what to enter and names the column ("Enter a number for Order No.").
FilterCondition makeCondition(int column, const ConditionOperator& op, const QString& text);

// The place of a condition's operator in conditionOperators of its column's kind, and the
// text that makeCondition reads back into the same condition.
std::size_t operatorIndexOf(const FilterCondition& condition);
QString conditionEditText(const FilterCondition& condition);

}  // namespace clavix
