#include "FilterMatcher.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "DisplayText.h"
#include "DisplayTextMatcher.h"
#include "LikePatternMatcher.h"
#include "NumberSet.h"
#include "ValueComparison.h"

namespace clavix {

namespace {

const Value& conditionValue(const FilterCondition& condition, std::size_t index) {
    static const Value kNull;
    return index < condition.values.size() ? condition.values[index] : kNull;
}

// The rule for one value, told how the value compares with the condition's value at an index,
// whether its display text matches the pattern and whether it is a day of the period: a
// column's scan can answer these without making a value per record.
template <typename Compared, typename Like, typename InPeriod>
bool decide(const FilterCondition& condition, Compared compared, Like like, InPeriod inPeriod) {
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
            return like();
        case FilterOperator::NotLike:
            return !like();
        case FilterOperator::Between:
            return compared(0) >= 0 && compared(1) <= 0;
        case FilterOperator::NotBetween:
            return !(compared(0) >= 0 && compared(1) <= 0);
        case FilterOperator::In:
        case FilterOperator::NotIn: {
            bool found = false;
            for (std::size_t i = 0; i < condition.values.size() && !found; ++i) {
                found = compared(i) == 0;
            }
            return found == (condition.op == FilterOperator::In);
        }
        case FilterOperator::InDatePeriod:
            return inPeriod();
    }
    return false;
}

// Equal, not-equal, in and not-in conditions ask whether a record's value is one of a list.
bool isValueList(FilterOperator op) {
    return op == FilterOperator::Equal || op == FilterOperator::NotEqual ||
           op == FilterOperator::In || op == FilterOperator::NotIn;
}

bool isNegatedList(FilterOperator op) {
    return op == FilterOperator::NotEqual || op == FilterOperator::NotIn;
}

// The values a list condition looks a record's value up among.
void appendListValues(const FilterCondition& condition, std::vector<const Value*>& values) {
    if (condition.op == FilterOperator::Equal || condition.op == FilterOperator::NotEqual) {
        values.push_back(&conditionValue(condition, 0));
        return;
    }
    for (const Value& value : condition.values) {
        values.push_back(&value);
    }
}

// A condition value as a number that a record's number (or day) compares with; when it
// cannot be compared, every non-null record value compares the same way with it.
struct Bound {
    int fixed = 0;  // -1: every value is below it, 1: every value above it, 0: compare with x
    double x = 0.0;

    int compare(double v) const {
        if (fixed != 0) {
            return fixed;
        }
        return v < x ? -1 : (x < v ? 1 : 0);
    }
};

Bound boundOf(const Value& value, FieldKind kind) {
    if (value.isNull()) {
        return {1, 0.0};
    }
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
template <typename Values, typename Test>
RowMask scanValues(const Values& data, const RowMask& nulls, bool nullResult, Test test) {
    RowMask mask = RowMask::fromTestsInParts(
        nulls.size(), [&] { return [&](std::size_t row) { return test(data[row]); }; });
    auto& words = mask.words();
    const auto& nullWords = nulls.words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = (words[i] & ~nullWords[i]) | (nullResult ? nullWords[i] : 0);
    }
    return mask;
}

template <typename Pred>
RowMask scanNumbers(const Column& column, const RowMask& nulls, bool nullResult, Pred pred) {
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
            return column.numbers().visit(
                [&](const auto& numbers) { return scanValues(numbers, nulls, nullResult, pred); });
        default:
            return scanValues(column.dayNumbers(), nulls, nullResult,
                              [&](std::int32_t day) { return pred(static_cast<double>(day)); });
    }
}

// Every distinct text decided once by test(text), the null records by nullResult; records then
// look their text's result up.
template <typename Test>
RowMask scanTexts(const Column& column, std::size_t size, bool nullResult, Test test) {
    const TextPool& pool = column.pool();
    // One entry per text, and the null code clamped onto the last one.
    std::vector<std::uint8_t> byCode(static_cast<std::size_t>(pool.size()) + 1);
    for (std::uint32_t code = 0; code < pool.size(); ++code) {
        byCode[code] = test(pool.at(code)) ? 1 : 0;
    }
    byCode.back() = nullResult ? 1 : 0;
    const std::uint32_t nullSlot = pool.size();
    return column.textCodes().visit([&](const auto& codes) {
        return RowMask::fromTestsInParts(size, [&] {
            return [&](std::size_t row) { return byCode[std::min(codes[row], nullSlot)] != 0; };
        });
    });
}

// The records whose value equals one of the values (as compareValues has it), in one pass
// however many values there are.
RowMask valueListMask(const BoundColumns& columns, int gridColumn,
                      const std::vector<const Value*>& values) {
    const std::size_t size = columns.recordCount();
    const bool nullResult =
        std::any_of(values.begin(), values.end(), [](const Value* v) { return v->isNull(); });
    const Column* column = columns.column(gridColumn);
    if (column == nullptr || column->rowCount() < size) {
        return RowMask(size, nullResult);
    }
    if (column->kind() == FieldKind::String) {
        std::unordered_set<std::string_view> texts;
        for (const Value* value : values) {
            if (value->isText()) {
                texts.insert(value->asText());
            }
        }
        return scanTexts(*column, size, nullResult,
                         [&texts](std::string_view text) { return texts.contains(text); });
    }
    if (!isNumberKind(column->kind())) {
        return RowMask(size, nullResult);
    }
    // Numbers compare with numbers and days with dates; no other value equals a record's.
    const bool dates = column->kind() == FieldKind::Date;
    std::vector<double> numbers;
    for (const Value* value : values) {
        if (dates && value->isDate()) {
            numbers.push_back(value->asDate().dayNumber());
        } else if (!dates && value->isSmallInt()) {
            numbers.push_back(value->asSmallInt());
        } else if (!dates && value->isNumber()) {
            numbers.push_back(value->asNumber());
        }
    }
    const NumberSet set(numbers);
    return scanNumbers(*column, columns.nulls(gridColumn), nullResult,
                       [&set](double v) { return set.contains(v); });
}

RowMask listConditionMask(const BoundColumns& columns, const FilterCondition& condition) {
    std::vector<const Value*> values;
    appendListValues(condition, values);
    RowMask mask = valueListMask(columns, condition.column, values);
    if (isNegatedList(condition.op)) {
        mask.flip();
    }
    return mask;
}

RowMask numberConditionMask(const BoundColumns& columns, const Column& column, const RowMask& nulls,
                            const FilterCondition& condition, const FilterClock& clock) {
    const bool nullResult = conditionMatches(condition, Value(), clock);
    std::vector<Bound> bounds;
    for (const auto& value : condition.values) {
        bounds.push_back(boundOf(value, column.kind()));
    }
    const Bound first = bounds.empty() ? Bound{1, 0.0} : bounds.front();
    const Bound second = bounds.size() < 2 ? Bound{1, 0.0} : bounds[1];
    switch (condition.op) {
        case FilterOperator::Equal:
        case FilterOperator::NotEqual:
        case FilterOperator::In:
        case FilterOperator::NotIn:
            return listConditionMask(columns, condition);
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
                return first.compare(v) >= 0 && second.compare(v) <= 0;
            });
        case FilterOperator::NotBetween:
            return scanNumbers(column, nulls, nullResult, [&](double v) {
                return !(first.compare(v) >= 0 && second.compare(v) <= 0);
            });
        case FilterOperator::InDatePeriod: {
            if (column.kind() != FieldKind::Date) {
                return RowMask(nulls.size(), false);
            }
            const DateRange range =
                datePeriodRange(condition.period, clock.today, clock.firstDayOfWeek);
            const double low = range.first.dayNumber();
            const double high = range.last.dayNumber();
            return scanNumbers(column, nulls, false,
                               [&](double v) { return low <= v && v <= high; });
        }
        case FilterOperator::Like:
        case FilterOperator::NotLike:
            break;
    }
    // LIKE looks at the display text, made only where a number needs one.
    const bool negated = condition.op == FilterOperator::NotLike;
    const LikePatternMatcher pattern(displayText(conditionValue(condition, 0)));
    return RowMask::fromTestsInParts(nulls.size(), [&] {
        return [&, like = DisplayTextMatcher(columns, condition.column, pattern)](
                   std::size_t row) mutable {
            return column.isNull(row) ? nullResult : like(row) != negated;
        };
    });
}

RowMask textConditionMask(const BoundColumns& columns, const Column& column,
                          const FilterCondition& condition, const FilterClock& clock) {
    if (isValueList(condition.op)) {
        return listConditionMask(columns, condition);
    }
    const bool like =
        condition.op == FilterOperator::Like || condition.op == FilterOperator::NotLike;
    const QString pattern = like ? displayText(conditionValue(condition, 0)) : QString();
    return scanTexts(
        column, columns.recordCount(), conditionMatches(condition, Value(), clock),
        [&](std::string_view text) {
            return decide(
                condition,
                [&](std::size_t i) { return compareTextWith(text, conditionValue(condition, i)); },
                [&] { return likeMatches(textFromStored(text), pattern); }, [] { return false; });
        });
}

RowMask conditionMask(const BoundColumns& columns, const FilterCondition& condition,
                      const FilterClock& clock) {
    const std::size_t size = columns.recordCount();
    const Column* column = columns.column(condition.column);
    if (column == nullptr || column->rowCount() < size) {
        return RowMask(size, conditionMatches(condition, Value(), clock));
    }
    if (column->kind() == FieldKind::String) {
        return textConditionMask(columns, *column, condition, clock);
    }
    if (isNumberKind(column->kind())) {
        return numberConditionMask(columns, *column, columns.nulls(condition.column), condition,
                                   clock);
    }
    return RowMask(size, conditionMatches(condition, Value(), clock));
}

// The values of a group's list conditions on one column that the group joins as alternatives.
struct MergedList {
    int column = 0;
    std::vector<const Value*> values;
};

RowMask groupMask(const BoundColumns& columns, const FilterGroup& group, const FilterClock& clock) {
    const std::size_t size = columns.recordCount();
    if (group.children.empty()) {
        return RowMask(size, true);
    }
    const bool conjunction = group.op == GroupOperator::And || group.op == GroupOperator::NotAnd;
    RowMask result(size, conjunction);
    const auto join = [&](const RowMask& mask) {
        if (conjunction) {
            result &= mask;
        } else {
            result |= mask;
        }
    };
    // Being one of a or one of b is being one of a and b put together, and being none of a and
    // none of b is being none of them together. So an or group's equal and in conditions on a
    // column, and an and group's not-equal and not-in ones, make one list: ticking a hundred
    // values in a filter list then costs one pass over the column, not a hundred.
    std::vector<MergedList> merged;
    for (const FilterNode& child : group.children) {
        if (!child.isGroup() && isValueList(child.condition().op) &&
            isNegatedList(child.condition().op) == conjunction) {
            const FilterCondition& condition = child.condition();
            auto list = std::find_if(merged.begin(), merged.end(), [&](const MergedList& m) {
                return m.column == condition.column;
            });
            if (list == merged.end()) {
                list = merged.insert(merged.end(), MergedList{condition.column, {}});
            }
            appendListValues(condition, list->values);
            continue;
        }
        join(child.isGroup() ? groupMask(columns, child.group(), clock)
                             : conditionMask(columns, child.condition(), clock));
    }
    for (const MergedList& list : merged) {
        RowMask mask = valueListMask(columns, list.column, list.values);
        if (conjunction) {
            mask.flip();
        }
        join(mask);
    }
    if (group.op == GroupOperator::NotAnd || group.op == GroupOperator::NotOr) {
        result.flip();
    }
    return result;
}

bool groupMatches(const BoundColumns& columns, const FilterGroup& group, const FilterClock& clock,
                  std::size_t record) {
    if (group.children.empty()) {
        return true;
    }
    const bool conjunction = group.op == GroupOperator::And || group.op == GroupOperator::NotAnd;
    bool result = conjunction;
    for (const FilterNode& child : group.children) {
        bool matches = false;
        if (child.isGroup()) {
            matches = groupMatches(columns, child.group(), clock, record);
        } else {
            const FilterCondition& condition = child.condition();
            const Column* column = columns.column(condition.column);
            const Value value =
                column != nullptr && record < column->rowCount() ? column->value(record) : Value();
            matches = conditionMatches(condition, value, clock);
        }
        if (matches != conjunction) {
            result = matches;
            break;
        }
    }
    const bool negated = group.op == GroupOperator::NotAnd || group.op == GroupOperator::NotOr;
    return result != negated;
}

}  // namespace

bool recordMatches(const BoundColumns& columns, const FilterCriteria& criteria,
                   const FilterClock& clock, std::size_t record) {
    return criteria.isEmpty() || !criteria.active ||
           groupMatches(columns, criteria.root, clock, record);
}

bool conditionMatches(const FilterCondition& condition, const Value& value,
                      const FilterClock& clock) {
    return decide(
        condition,
        [&](std::size_t index) { return compareValues(value, conditionValue(condition, index)); },
        [&] {
            return !value.isNull() &&
                   likeMatches(displayText(value), displayText(conditionValue(condition, 0)));
        },
        [&] {
            return value.isDate() &&
                   datePeriodRange(condition.period, clock.today, clock.firstDayOfWeek)
                       .contains(value.asDate());
        });
}

RowMask matchingRecords(const BoundColumns& columns, const FilterCriteria& criteria,
                        const FilterClock& clock) {
    if (criteria.isEmpty() || !criteria.active) {
        return RowMask(columns.recordCount(), true);
    }
    return groupMask(columns, criteria.root, clock);
}

}  // namespace clavix
