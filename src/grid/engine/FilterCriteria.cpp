/*
 * Builds and checks filter conditions and renders their parts as text. Each factory first rejects
 * a column outside the grid, then fills the operator and values and stores valueText. valueText is
 * the display form of the values, with null shown as "blank" and several values joined by ';'.
 * operatorSymbol, columnCaption and columnKind describe a condition's parts. requireShownColumns
 * walks a filter tree and rejects conditions on columns the current grid does not show.
 */
#include "FilterCriteria.h"

#include <QStringList>
#include <stdexcept>
#include <string>

#include "DisplayText.h"
#include "GridColumns.h"

namespace clavix {

namespace {

QString valueTextOf(const Value& value) {
    return value.isNull() ? QStringLiteral("blank") : displayText(value);
}

QString joinedValueTexts(const std::vector<Value>& values) {
    QStringList texts;
    for (const auto& value : values) {
        texts.append(valueTextOf(value));
    }
    return texts.join(QLatin1Char(';'));
}

}  // namespace

FilterCondition FilterCondition::compare(int column, FilterOperator op, Value value) {
    requireGridColumn(column);
    // Only operators declared up to NotLike in FilterOperator are accepted here. Between, in and
    // the date periods go through their own factories below.
    if (op > FilterOperator::NotLike) {
        throw std::invalid_argument("The operator takes more than one value");
    }
    // A null value is how blank and not blank are expressed for Equal and NotEqual, but LIKE needs
    // an actual pattern.
    if ((op == FilterOperator::Like || op == FilterOperator::NotLike) && value.isNull()) {
        throw std::invalid_argument("A LIKE condition needs a pattern");
    }
    FilterCondition condition{column, op, {std::move(value)}, DatePeriod::Today, {}};
    // valueText holds the single value's display text, or "blank" when it is null.
    condition.valueText = valueTextOf(condition.values.front());
    return condition;
}

FilterCondition FilterCondition::blank(int column) {
    return compare(column, FilterOperator::Equal, Value());
}

FilterCondition FilterCondition::notBlank(int column) {
    return compare(column, FilterOperator::NotEqual, Value());
}

FilterCondition FilterCondition::between(int column, Value low, Value high, bool negated) {
    requireGridColumn(column);
    FilterCondition condition{column,
                              negated ? FilterOperator::NotBetween : FilterOperator::Between,
                              {std::move(low), std::move(high)},
                              DatePeriod::Today,
                              {}};
    // Both bounds are kept in the given order and show as "low;high", with a null bound shown as
    // "blank".
    condition.valueText = joinedValueTexts(condition.values);
    return condition;
}

FilterCondition FilterCondition::in(int column, std::vector<Value> values, bool negated) {
    requireGridColumn(column);
    // An in condition with no values would have nothing to match against, so an empty list is
    // rejected.
    if (values.empty()) {
        throw std::invalid_argument("An in condition needs at least one value");
    }
    FilterCondition condition{column,
                              negated ? FilterOperator::NotIn : FilterOperator::In,
                              std::move(values),
                              DatePeriod::Today,
                              {}};
    condition.valueText = joinedValueTexts(condition.values);
    return condition;
}

FilterCondition FilterCondition::inPeriod(int column, DatePeriod period) {
    requireGridColumn(column);
    // Relative dates are tied to the grid column whose field is BTN_DATE. The condition built here
    // has no values and an empty valueText.
    if (gridColumn(column).fieldName != "BTN_DATE") {
        throw std::invalid_argument("Relative dates apply to the Date column only");
    }
    return {column, FilterOperator::InDatePeriod, {}, period, {}};
}

QString operatorSymbol(FilterOperator op) {
    switch (op) {
        case FilterOperator::Equal:
            return QStringLiteral("=");
        case FilterOperator::NotEqual:
            return QStringLiteral("<>");
        case FilterOperator::Less:
            return QStringLiteral("<");
        case FilterOperator::LessOrEqual:
            return QStringLiteral("<=");
        case FilterOperator::Greater:
            return QStringLiteral(">");
        case FilterOperator::GreaterOrEqual:
            return QStringLiteral(">=");
        case FilterOperator::Like:
            return QStringLiteral("LIKE");
        case FilterOperator::NotLike:
            return QStringLiteral("NOT LIKE");
        case FilterOperator::Between:
            return QStringLiteral("between");
        case FilterOperator::NotBetween:
            return QStringLiteral("not between");
        case FilterOperator::In:
            return QStringLiteral("in");
        case FilterOperator::NotIn:
            return QStringLiteral("not in");
        // Date periods have no symbol; their words come from datePeriodWords.
        case FilterOperator::InDatePeriod:
            return {};
    }
    return {};
}

QString columnCaption(int column) {
    requireGridColumn(column);
    const auto caption = gridColumn(column).caption;
    // The caption is converted with its explicit length, so its bytes need no terminating null.
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

FieldKind columnKind(int column) {
    requireGridColumn(column);
    return gridColumn(column).kind;
}

// Recurses through nested groups. A condition counts as shown only if its column index is below
// shownColumns. The message names Location for kLocation and Session No. for any other column at
// or past the limit.
void requireShownColumns(const FilterGroup& root, int shownColumns) {
    for (const FilterNode& child : root.children) {
        if (child.isGroup()) {
            requireShownColumns(child.group(), shownColumns);
        } else if (child.condition().column >= shownColumns) {
            throw std::invalid_argument(
                child.condition().column == kLocation
                    ? "The filter has a condition on Location, a column that only a set of "
                      "sessions chosen from a head office's locations has"
                    : "The filter has a condition on Session No., a column that only a set of "
                      "sessions has; this grid shows one session");
        }
    }
}

void requireGridColumn(int column) {
    // Valid grid columns run from 0 to kGridColumnLimit - 1. Every factory, columnCaption and
    // columnKind call this before reading gridColumn.
    if (column < 0 || column >= kGridColumnLimit) {
        throw std::invalid_argument("There is no grid column " + std::to_string(column));
    }
}

}  // namespace clavix
