#include "ConditionOperators.h"

#include <QStringList>
#include <stdexcept>

#include "DisplayText.h"

namespace clavix {

namespace {

std::vector<Value> valuesOf(FieldKind kind, const QString& text) {
    std::vector<Value> values;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        values.push_back(valueFromText(kind, kind == FieldKind::String ? part : part.trimmed()));
    }
    return values;
}

Value patternOf(const QString& text) {
    const auto stored = storedFromText(text);
    if (!stored) {
        throw std::invalid_argument("The pattern has a character the log cannot hold");
    }
    return Value::text(*stored);
}

}  // namespace

std::vector<ConditionOperator> conditionOperators(FieldKind kind) {
    std::vector<ConditionOperator> choices{
        {QStringLiteral("equals"), FilterOperator::Equal, true, {}},
        {QStringLiteral("does not equal"), FilterOperator::NotEqual, true, {}},
        {QStringLiteral("is less than"), FilterOperator::Less, true, {}},
        {QStringLiteral("is less than or equal to"), FilterOperator::LessOrEqual, true, {}},
        {QStringLiteral("is greater than"), FilterOperator::Greater, true, {}},
        {QStringLiteral("is greater than or equal to"), FilterOperator::GreaterOrEqual, true, {}},
    };
    if (kind == FieldKind::String) {
        choices.push_back({QStringLiteral("is like"), FilterOperator::Like, true, {}});
        choices.push_back({QStringLiteral("is not like"), FilterOperator::NotLike, true, {}});
    }
    choices.push_back({QStringLiteral("is between"), FilterOperator::Between, true, {}});
    choices.push_back({QStringLiteral("is not between"), FilterOperator::NotBetween, true, {}});
    choices.push_back({QStringLiteral("is in"), FilterOperator::In, true, {}});
    choices.push_back({QStringLiteral("is not in"), FilterOperator::NotIn, true, {}});
    choices.push_back({QStringLiteral("is blank"), FilterOperator::Equal, false, {}});
    choices.push_back({QStringLiteral("is not blank"), FilterOperator::NotEqual, false, {}});
    if (kind == FieldKind::Date) {
        for (const DatePeriod period : allDatePeriods) {
            choices.push_back(
                {datePeriodWords(period), FilterOperator::InDatePeriod, false, period});
        }
    }
    return choices;
}

FilterCondition makeCondition(int column, const ConditionOperator& op, const QString& text) {
    const FieldKind kind = columnKind(column);
    if (op.period) {
        return FilterCondition::inPeriod(column, *op.period);
    }
    if (!op.takesValue) {
        return op.op == FilterOperator::Equal ? FilterCondition::blank(column)
                                              : FilterCondition::notBlank(column);
    }
    switch (op.op) {
        case FilterOperator::Like:
        case FilterOperator::NotLike:
            return FilterCondition::compare(column, op.op, patternOf(text));
        case FilterOperator::Between:
        case FilterOperator::NotBetween: {
            std::vector<Value> bounds = valuesOf(kind, text);
            if (bounds.size() != 2) {
                throw std::invalid_argument("A between condition needs two bounds, as low;high");
            }
            return FilterCondition::between(column, std::move(bounds[0]), std::move(bounds[1]),
                                            op.op == FilterOperator::NotBetween);
        }
        case FilterOperator::In:
        case FilterOperator::NotIn:
            return FilterCondition::in(column, valuesOf(kind, text),
                                       op.op == FilterOperator::NotIn);
        default:
            return FilterCondition::compare(
                column, op.op,
                valueFromText(kind, kind == FieldKind::String ? text : text.trimmed()));
    }
}

std::size_t operatorIndexOf(const FilterCondition& condition) {
    const std::vector<ConditionOperator> choices = conditionOperators(columnKind(condition.column));
    const bool blankTest =
        (condition.op == FilterOperator::Equal || condition.op == FilterOperator::NotEqual) &&
        condition.values.size() == 1 && condition.values.front().isNull();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const ConditionOperator& choice = choices[i];
        if (choice.op != condition.op) {
            continue;
        }
        if (condition.op == FilterOperator::InDatePeriod) {
            if (choice.period == condition.period) {
                return i;
            }
        } else if (choice.takesValue != blankTest) {
            return i;
        }
    }
    return 0;
}

QString conditionEditText(const FilterCondition& condition) {
    QStringList texts;
    for (const Value& value : condition.values) {
        if (!value.isNull()) {
            texts.append(displayText(value));
        }
    }
    return texts.join(QLatin1Char(';'));
}

}  // namespace clavix
