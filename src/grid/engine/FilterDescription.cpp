/*
 * Turns a filter tree into the one-line text of the filter panel. filterDescription hands the root
 * group to groupText, which recurses through nested groups and puts each child, group or
 * condition, in brackets. conditionText builds the column caption, the operator symbol or period
 * words, and then the value part. The value part comes only from the condition's stored valueText,
 * which shownValueText reshapes from its ';'-joined form.
 */
#include "FilterDescription.h"

#include <QStringList>

namespace clavix {

namespace {

// Between shows its bounds as "low and high", in and not in their list as "(a, b)"; the
// stored text holds them joined by ";".
QString shownValueText(const FilterCondition& condition) {
    switch (condition.op) {
        case FilterOperator::Between:
        case FilterOperator::NotBetween: {
            // Example: "10; 20" shows as "10 and 20". A text without a ';' is shown whole,
            // trimmed.
            const qsizetype split = condition.valueText.indexOf(QLatin1Char(';'));
            if (split < 0) {
                return condition.valueText.trimmed();
            }
            return condition.valueText.left(split).trimmed() + QStringLiteral(" and ") +
                   condition.valueText.mid(split + 1).trimmed();
        }
        case FilterOperator::In:
        case FilterOperator::NotIn: {
            QStringList parts = condition.valueText.split(QLatin1Char(';'));
            for (auto& part : parts) {
                part = part.trimmed();
            }
            // Example: "2; 3" becomes "(2, 3)". A text with no ';' still gets its brackets, as
            // "(2)".
            return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        case FilterOperator::InDatePeriod:
            return {};
        default:
            return condition.valueText;
    }
}

}  // namespace

QString conditionText(const FilterCondition& condition) {
    QString text = columnCaption(condition.column) + QLatin1Char(' ') +
                   (condition.op == FilterOperator::InDatePeriod ? datePeriodWords(condition.period)
                                                                 : operatorSymbol(condition.op));
    const QString value = shownValueText(condition);
    // An empty value, as for InDatePeriod, adds no trailing space after the caption and the period
    // words.
    if (!value.isEmpty()) {
        text += QLatin1Char(' ') + value;
    }
    return text;
}

QString groupText(const FilterGroup& group) {
    // NotAnd and NotOr join their children like And and Or. Their negation is only the outer "not
    // (...)" added below.
    const bool joinedByAnd = group.op == GroupOperator::And || group.op == GroupOperator::NotAnd;
    QString text;
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        if (i > 0) {
            text += joinedByAnd ? QStringLiteral(" and ") : QStringLiteral(" or ");
        }
        const FilterNode& child = group.children[i];
        text += QLatin1Char('(') +
                (child.isGroup() ? groupText(child.group()) : conditionText(child.condition())) +
                QLatin1Char(')');
    }
    // Example: NotOr over Station = 2 and Station = 3 gives "not ((Station = 2) or (Station =
    // 3))". A group with no children gives an empty text, or "not ()".
    if (group.op == GroupOperator::NotAnd || group.op == GroupOperator::NotOr) {
        text = QStringLiteral("not (") + text + QLatin1Char(')');
    }
    return text;
}

QString filterDescription(const FilterCriteria& criteria) {
    if (criteria.isEmpty()) {
        return QStringLiteral("<Filter is Empty>");
    }
    return groupText(criteria.root);
}

}  // namespace clavix
