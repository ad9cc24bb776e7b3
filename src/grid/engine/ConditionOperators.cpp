/*
 * Turns the filter dialog's operator choices and typed text into FilterCondition values, and turns
 * a condition back into a choice and text. conditionOperators lists the choices for a column kind.
 * makeCondition reads the text through valueOf, valuesOf or patternOf and calls the matching
 * FilterCondition factory. operatorIndexOf and conditionEditText recover the choice and text from
 * an existing condition so a dialog can show it again. A parse failure surfaces as a
 * std::invalid_argument from enterA that names the column's caption and what it accepts.
 */
#include "ConditionOperators.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <stdexcept>

#include "DisplayText.h"

namespace clavix {

namespace {

// What to enter in the column, in the words of the person filtering.
std::invalid_argument enterA(int column) {
    // The date hint is today's date in the current locale's short format, so the example follows
    // the user's locale.
    const std::string caption = columnCaption(column).toStdString();
    switch (columnKind(column)) {
        case FieldKind::SmallInt:
            return std::invalid_argument("Enter a whole number from -32768 to 32767 for " +
                                         caption);
        case FieldKind::Float:
            return std::invalid_argument("Enter a number for " + caption);
        case FieldKind::Date:
            return std::invalid_argument(
                "Enter a date for " + caption + ", such as " +
                QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
        // String and any other kind fall through to the text message, whose only named failure is
        // a character the log cannot hold.
        default:
            break;
    }
    return std::invalid_argument("The text for " + caption +
                                 " has a character the log cannot hold");
}

// Texts are kept as typed, spaces included, while other kinds are trimmed so " 12 " reads as 12.
// Only std::invalid_argument is replaced with enterA's message; other exceptions pass through
// unchanged.
Value valueOf(int column, const QString& text) {
    const FieldKind kind = columnKind(column);
    try {
        return valueFromText(kind, kind == FieldKind::String ? text : text.trimmed());
    } catch (const std::invalid_argument&) {
        // The reader's own message names neither the column nor what would do.
        throw enterA(column);
    }
}

std::vector<Value> valuesOf(int column, const QString& text) {
    std::vector<Value> values;
    // Each ';' starts a new part, so "1;2;3" gives three values and text without ';' gives one.
    // Parts are not trimmed here, so on a text column "a; b" yields "a" and " b".
    for (const QString& part : text.split(QLatin1Char(';'))) {
        values.push_back(valueOf(column, part));
    }
    return values;
}

Value patternOf(int column, const QString& text) {
    // A LIKE pattern becomes a text value whatever the column's kind and is not trimmed. When
    // storedFromText gives nothing, the column's enterA message is thrown.
    const auto stored = storedFromText(text);
    if (!stored) {
        throw enterA(column);
    }
    return Value::text(*stored);
}

}  // namespace

std::vector<ConditionOperator> conditionOperators(FieldKind kind) {
    // The order matters because operatorIndexOf returns positions in this list. The LIKE pair
    // shifts every later entry by two for text columns: "is between" sits at 6 elsewhere and at 8
    // for texts.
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
    // Blank and not blank reuse Equal and NotEqual. Only takesValue false tells them apart from
    // equals and does not equal.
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
    // A period choice is tested first because it also has takesValue false and would otherwise be
    // read as a blank test.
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
            return FilterCondition::compare(column, op.op, patternOf(column, text));
        case FilterOperator::Between:
        case FilterOperator::NotBetween: {
            // Exactly one ';' means valuesOf returns exactly two parts, so bounds[0] and bounds[1]
            // exist.
            if (text.count(QLatin1Char(';')) != 1) {
                throw std::invalid_argument("Enter two values for " +
                                            columnCaption(column).toStdString() +
                                            " separated by ;, the lower first");
            }
            std::vector<Value> bounds = valuesOf(column, text);
            return FilterCondition::between(column, std::move(bounds[0]), std::move(bounds[1]),
                                            op.op == FilterOperator::NotBetween);
        }
        case FilterOperator::In:
        case FilterOperator::NotIn:
            // text.split always yields at least one part, so the value list passed here is never
            // empty.
            return FilterCondition::in(column, valuesOf(column, text),
                                       op.op == FilterOperator::NotIn);
        default:
            return FilterCondition::compare(column, op.op, valueOf(column, text));
    }
}

std::size_t operatorIndexOf(const FilterCondition& condition) {
    const std::vector<ConditionOperator> choices = conditionOperators(columnKind(condition.column));
    // A blank test is stored as Equal or NotEqual with one null value, as blank and notBlank build
    // it. Such a condition maps to the takesValue-false entry, and any other condition maps to the
    // entry that takes a value.
    const bool blankTest =
        (condition.op == FilterOperator::Equal || condition.op == FilterOperator::NotEqual) &&
        condition.values.size() == 1 && condition.values.front().isNull();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const ConditionOperator& choice = choices[i];
        if (choice.op != condition.op) {
            continue;
        }
        // Every period shares InDatePeriod, so the period alone picks the entry.
        if (condition.op == FilterOperator::InDatePeriod) {
            if (choice.period == condition.period) {
                return i;
            }
        } else if (choice.takesValue != blankTest) {
            return i;
        }
    }
    // When nothing matches, for example a LIKE condition on a column whose kind lists no LIKE
    // entries, the first choice, equals, is returned.
    return 0;
}

QString conditionEditText(const FilterCondition& condition) {
    QStringList texts;
    for (const Value& value : condition.values) {
        // Null values are dropped, so a blank or not blank condition gives empty text, which
        // makeCondition ignores for those operators.
        if (!value.isNull()) {
            texts.append(displayText(value));
        }
    }
    return texts.join(QLatin1Char(';'));
}

}  // namespace clavix
