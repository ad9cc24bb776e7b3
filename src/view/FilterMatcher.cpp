/*
 * Decides which records of the bound columns pass a filter tree, as one RowMask bit per record.
 * groupMask walks the tree and combines one mask per condition with AND or OR. conditionMask picks
 * a fast path by column kind. Text columns decide once per pooled text. Number and date columns
 * compare stored numbers against Bounds, and LIKE on them runs once per distinct display text.
 * conditionMatches is the rule for a single value, and the fast paths ask it for the null record
 * result and for each pooled text, so both routes give the same answer.
 */
#include "FilterMatcher.h"

#include <algorithm>

#include "DisplayText.h"
#include "DisplayTextMatcher.h"
#include "ValueComparison.h"

namespace clavix {

namespace {

// A condition with fewer values than index is read as having a null value there, so Between with a
// single value still has a second bound.
const Value& conditionValue(const FilterCondition& condition, std::size_t index) {
    static const Value kNull;
    return index < condition.values.size() ? condition.values[index] : kNull;
}

// A condition value as a number that a record's number (or day) compares with; when it
// cannot be compared, every non-null record value compares the same way with it.
struct Bound {
    int fixed = 0;  // -1: every value is below it, 1: every value above it, 0: compare with x
    double x = 0.0;

    // Returns the sign of v against the bound. For example, with x = 5, v = 3 gives -1 and v = 5
    // gives 0. With fixed = 1 every v gives 1.
    int compare(double v) const {
        if (fixed != 0) {
            return fixed;
        }
        return v < x ? -1 : (x < v ? 1 : 0);
    }
};

Bound boundOf(const Value& value, FieldKind kind) {
    // A null condition value gives fixed = 1. Greater or GreaterOrEqual then match every non-null
    // record, and Equal matches none.
    if (value.isNull()) {
        return {1, 0.0};
    }
    // A date column compares day numbers. A condition value that is not a date gives fixed = -1,
    // so Less matches every non-null record and Equal matches none.
    if (kind == FieldKind::Date) {
        return value.isDate() ? Bound{0, static_cast<double>(value.asDate().dayNumber())}
                              : Bound{-1, 0.0};
    }
    if (value.isSmallInt()) {
        return {0, static_cast<double>(value.asSmallInt())};
    }
    return value.isNumber() ? Bound{0, value.asNumber()} : Bound{-1, 0.0};
}

bool isNumberKind(FieldKind kind) {
    return kind == FieldKind::SmallInt || kind == FieldKind::Float || kind == FieldKind::Date;
}

// Tests every record's stored number without looking at nulls, then puts the null records'
// result in, a word at a time: the loop over the values stays free of branches.
template <typename T, typename Test>
RowMask scanValues(const std::vector<T>& data, const RowMask& nulls, bool nullResult, Test test) {
    RowMask mask =
        RowMask::fromTest(nulls.size(), [&](std::size_t row) { return test(data[row]); });
    auto& words = mask.words();
    const auto& nullWords = nulls.words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = (words[i] & ~nullWords[i]) | (nullResult ? nullWords[i] : 0);
    }
    return mask;
}

template <typename Pred>
RowMask scanNumbers(const Column& column, const RowMask& nulls, bool nullResult, Pred pred) {
    // Only SmallInt, Float and Date columns reach this switch, so the default branch reads day
    // numbers.
    switch (column.kind()) {
        case FieldKind::SmallInt: {
            // Every small integer decided once; records then look their value up.
            std::vector<std::uint8_t> matches(65536);
            for (int v = -32768; v <= 32767; ++v) {
                matches[static_cast<std::uint16_t>(v)] = pred(static_cast<double>(v)) ? 1 : 0;
            }
            return scanValues(column.smallInts(), nulls, nullResult, [&](std::int16_t v) {
                return matches[static_cast<std::uint16_t>(v)] != 0;
            });
        }
        case FieldKind::Float:
            return scanValues(column.numbers(), nulls, nullResult, pred);
        default:
            return scanValues(column.dayNumbers(), nulls, nullResult,
                              [&](std::int32_t day) { return pred(static_cast<double>(day)); });
    }
}

RowMask numberConditionMask(const BoundColumns& columns, const Column& column, const RowMask& nulls,
                            const FilterCondition& condition, const FilterClock& clock) {
    // Null records get whatever conditionMatches gives for a null value, so the masked path agrees
    // with the per-value rule.
    const bool nullResult = conditionMatches(condition, Value(), clock);
    std::vector<Bound> bounds;
    for (const auto& value : condition.values) {
        bounds.push_back(boundOf(value, column.kind()));
    }
    // A missing first or second value behaves like a null one: every value is below it.
    const Bound first = bounds.empty() ? Bound{1, 0.0} : bounds.front();
    const Bound second = bounds.size() < 2 ? Bound{1, 0.0} : bounds[1];
    const auto inList = [&](double v) {
        return std::any_of(bounds.begin(), bounds.end(),
                           [v](const Bound& b) { return b.compare(v) == 0; });
    };
    switch (condition.op) {
        case FilterOperator::Equal:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) == 0; });
        case FilterOperator::NotEqual:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) != 0; });
        case FilterOperator::Less:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) < 0; });
        case FilterOperator::LessOrEqual:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) <= 0; });
        case FilterOperator::Greater:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) > 0; });
        case FilterOperator::GreaterOrEqual:
            return scanNumbers(column, nulls, nullResult,
                               [&](double v) { return first.compare(v) >= 0; });
        case FilterOperator::Between:
            return scanNumbers(column, nulls, nullResult, [&](double v) {
                // first.compare(v) >= 0 means v is at least the first value, and second.compare(v)
                // <= 0 means v is at most the second. For 10 and 20, v = 15 matches and v = 25
                // does not.
                return first.compare(v) >= 0 && second.compare(v) <= 0;
            });
        case FilterOperator::NotBetween:
            return scanNumbers(column, nulls, nullResult, [&](double v) {
                return !(first.compare(v) >= 0 && second.compare(v) <= 0);
            });
        case FilterOperator::In:
            return scanNumbers(column, nulls, nullResult, inList);
        case FilterOperator::NotIn:
            return scanNumbers(column, nulls, nullResult, [&](double v) { return !inList(v); });
        case FilterOperator::InDatePeriod: {
            // A period on a column that is not a date matches no record, null records included.
            if (column.kind() != FieldKind::Date) {
                return RowMask(nulls.size(), false);
            }
            const DateRange range =
                datePeriodRange(condition.period, clock.today, clock.firstDayOfWeek);
            const double low = range.first.dayNumber();
            const double high = range.last.dayNumber();
            // Null records never fall in a period, so nullResult is not used here.
            return scanNumbers(column, nulls, false,
                               [&](double v) { return low <= v && v <= high; });
        }
        case FilterOperator::Like:
        case FilterOperator::NotLike:
            break;
    }
    // LIKE looks at the display text, once per distinct value.
    const bool negated = condition.op == FilterOperator::NotLike;
    const QString pattern = displayText(conditionValue(condition, 0));
    DisplayTextMatcher like(columns, condition.column,
                            [&](const QString& text) { return likeMatches(text, pattern); });
    return RowMask::fromTest(nulls.size(), [&](std::size_t row) {
        // XOR with negated turns the LIKE result into NotLike. Null records keep nullResult.
        return column.isNull(row) ? nullResult : like(row) != negated;
    });
}

RowMask textConditionMask(const Column& column, std::size_t size, const FilterCondition& condition,
                          const FilterClock& clock) {
    const TextPool& pool = column.pool();
    // One entry per text, and the null code clamped onto the last one.
    std::vector<std::uint8_t> byCode(static_cast<std::size_t>(pool.size()) + 1);
    for (std::uint32_t code = 0; code < pool.size(); ++code) {
        byCode[code] = conditionMatches(condition, Value::text(pool.at(code)), clock) ? 1 : 0;
    }
    // The extra slot holds the null value's result. Any code at or above pool.size() is clamped
    // onto it by std::min.
    byCode.back() = conditionMatches(condition, Value(), clock) ? 1 : 0;
    const std::uint32_t nullSlot = pool.size();
    const auto& codes = column.textCodes();
    return RowMask::fromTest(
        size, [&](std::size_t row) { return byCode[std::min(codes[row], nullSlot)] != 0; });
}

RowMask conditionMask(const BoundColumns& columns, const FilterCondition& condition,
                      const FilterClock& clock) {
    const std::size_t size = columns.recordCount();
    const Column* column = columns.column(condition.column);
    // A missing column, or one holding fewer rows than there are records, is treated as all null,
    // so every record gets the null value's result.
    if (column == nullptr || column->rowCount() < size) {
        return RowMask(size, conditionMatches(condition, Value(), clock));
    }
    if (column->kind() == FieldKind::String) {
        return textConditionMask(*column, size, condition, clock);
    }
    if (isNumberKind(column->kind())) {
        return numberConditionMask(columns, *column, columns.nulls(condition.column), condition,
                                   clock);
    }
    // A column of another kind is treated the same way, as if every record were null.
    return RowMask(size, conditionMatches(condition, Value(), clock));
}

RowMask groupMask(const BoundColumns& columns, const FilterGroup& group, const FilterClock& clock) {
    const std::size_t size = columns.recordCount();
    // An empty group passes every record, even NotAnd or NotOr, because this returns before the
    // flip.
    if (group.children.empty()) {
        return RowMask(size, true);
    }
    // AND starts from all true and OR from all false, so each child can only narrow or widen the
    // result.
    const bool conjunction = group.op == GroupOperator::And || group.op == GroupOperator::NotAnd;
    RowMask result(size, conjunction);
    for (const FilterNode& child : group.children) {
        const RowMask mask = child.isGroup() ? groupMask(columns, child.group(), clock)
                                             : conditionMask(columns, child.condition(), clock);
        if (conjunction) {
            result &= mask;
        } else {
            result |= mask;
        }
    }
    // The negated operators flip the combined mask. For example, NotOr over A and B gives !(A |
    // B).
    if (group.op == GroupOperator::NotAnd || group.op == GroupOperator::NotOr) {
        result.flip();
    }
    return result;
}

bool likeCondition(const FilterCondition& condition, const Value& value) {
    // A null value never matches LIKE, so NotLike holds for every null value.
    return !value.isNull() &&
           likeMatches(displayText(value), displayText(conditionValue(condition, 0)));
}

}  // namespace

bool conditionMatches(const FilterCondition& condition, const Value& value,
                      const FilterClock& clock) {
    // A missing condition value compares as null, through conditionValue.
    const auto compared = [&](std::size_t index) {
        return compareValues(value, conditionValue(condition, index));
    };
    switch (condition.op) {
        case FilterOperator::Equal:
            return compared(0) == 0;
        case FilterOperator::NotEqual:
            return compared(0) != 0;
        case FilterOperator::Less:
            return compared(0) < 0;
        case FilterOperator::LessOrEqual:
            return compared(0) <= 0;
        case FilterOperator::Greater:
            return compared(0) > 0;
        case FilterOperator::GreaterOrEqual:
            return compared(0) >= 0;
        case FilterOperator::Like:
            return likeCondition(condition, value);
        case FilterOperator::NotLike:
            return !likeCondition(condition, value);
        case FilterOperator::Between:
            return compared(0) >= 0 && compared(1) <= 0;
        case FilterOperator::NotBetween:
            return !(compared(0) >= 0 && compared(1) <= 0);
        case FilterOperator::In:
        case FilterOperator::NotIn: {
            bool found = false;
            // Stops at the first equal value. With no values at all, In is false and NotIn is
            // true.
            for (std::size_t i = 0; i < condition.values.size() && !found; ++i) {
                found = compared(i) == 0;
            }
            return found == (condition.op == FilterOperator::In);
        }
        case FilterOperator::InDatePeriod:
            return value.isDate() &&
                   datePeriodRange(condition.period, clock.today, clock.firstDayOfWeek)
                       .contains(value.asDate());
    }
    // Reached only for an operator value outside the listed cases; no record matches it.
    return false;
}

RowMask matchingRecords(const BoundColumns& columns, const FilterCriteria& criteria,
                        const FilterClock& clock) {
    // An empty or inactive filter passes every record.
    if (criteria.isEmpty() || !criteria.active) {
        return RowMask(columns.recordCount(), true);
    }
    return groupMask(columns, criteria.root, clock);
}

}  // namespace clavix
