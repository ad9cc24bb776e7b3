/*
 * Checks a filter tree before it is used and throws std::invalid_argument at the first fault met
 * in a depth-first walk. validateFilter starts validateGroup at depth 1. Each group checks its
 * depth and its kind, then recurses into child groups and passes conditions to validateCondition.
 * A condition is checked in a fixed order: column range, operator, value count, value kinds, then
 * the relative-date rules. A column's kind comes from a fixed mapping of grid column constants,
 * and no state is kept between calls.
 */
#include "FilterValidation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "DatePeriod.h"
#include "GridColumns.h"

namespace clavix {

namespace {

enum class ColumnKind { Text, Number, Date };

// Date maps to Date and the six listed columns to Number. Every other column in range, including
// any beyond these, counts as Text.
ColumnKind kindOfColumn(int column) {
    switch (column) {
        case kDate:
            return ColumnKind::Date;
        case kOrderNo:
        case kEmpNo:
        case kStation:
        case kArea:
        case kTransNo:
        case kSessionNo:
            return ColumnKind::Number;
        default:
            return ColumnKind::Text;
    }
}

bool fitsKind(const Value& value, ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
            return value.isText();
        case ColumnKind::Number:
            // A number column takes either numeric representation, so an order number stored as a
            // small integer or as a number both fit.
            return value.isSmallInt() || value.isNumber();
        case ColumnKind::Date:
            return value.isDate();
    }
    return false;
}

const char* kindWords(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
            return "a text";
        case ColumnKind::Number:
            return "a number";
        case ColumnKind::Date:
            return "a date";
    }
    return "";
}

// The message reads "The condition on <caption> <fault>", so each fault is phrased to follow the
// caption. Only call this once the column is known to be in range, because it looks up that
// column's caption.
[[noreturn]] void reject(const FilterCondition& condition, const std::string& fault) {
    throw std::invalid_argument("The condition on " +
                                columnCaption(condition.column).toStdString() + " " + fault);
}

bool isKnownOperator(FilterOperator op) {
    // This only holds while the operators are declared in one contiguous run from Equal to
    // InDatePeriod.
    return op >= FilterOperator::Equal && op <= FilterOperator::InDatePeriod;
}

bool isKnownPeriod(DatePeriod period) {
    return std::find(allDatePeriods.begin(), allDatePeriods.end(), period) != allDatePeriods.end();
}

// For example, Between with the single value {5} throws, In with {1, 2, 3} passes, and
// InDatePeriod with any value throws.
void requireValueCount(const FilterCondition& condition) {
    const std::size_t count = condition.values.size();
    switch (condition.op) {
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            if (count != 2) {
                reject(condition, "needs two bounds, a low and a high one");
            }
            return;
        case FilterOperator::In:
        case FilterOperator::NotIn:
            if (count == 0) {
                reject(condition, "needs at least one value");
            }
            return;
        case FilterOperator::InDatePeriod:
            if (count != 0) {
                reject(condition, "takes no value for a relative date");
            }
            return;
        default:
            if (count != 1) {
                reject(condition, "needs exactly one value");
            }
            return;
    }
}

void requireValueKinds(const FilterCondition& condition) {
    const ColumnKind kind = kindOfColumn(condition.column);
    const bool like =
        condition.op == FilterOperator::Like || condition.op == FilterOperator::NotLike;
    const bool blankAllowed =
        condition.op == FilterOperator::Equal || condition.op == FilterOperator::NotEqual;
    // A null is tested first, so a blank on = or <> passes on any column. A LIKE pattern is tested
    // as text before the column kind, so "12%" on a number column passes.
    for (const Value& value : condition.values) {
        if (value.isNull()) {
            if (!blankAllowed) {
                reject(condition, "has a blank value, which only = and <> take");
            }
        } else if (like) {
            if (!value.isText()) {
                reject(condition, "needs a text as its LIKE pattern");
            }
        } else if (!fitsKind(value, kind)) {
            reject(condition, std::string("needs ") + kindWords(kind) + " as its value");
        }
    }
}

void validateGroup(const FilterGroup& group, int depth, int columns) {
    // The root counts as depth 1, so with kMaxFilterDepth at 64 the 64th level passes and the 65th
    // throws. The check comes before recursing, so this walk's own depth stays bounded too.
    if (depth > kMaxFilterDepth) {
        throw std::invalid_argument("The filter nests its groups more than " +
                                    std::to_string(kMaxFilterDepth) + " deep");
    }
    // This relies on the group kinds being declared contiguously from And to NotOr.
    if (group.op < GroupOperator::And || group.op > GroupOperator::NotOr) {
        throw std::invalid_argument("The filter has a group of an unknown kind");
    }
    for (const FilterNode& child : group.children) {
        if (child.isGroup()) {
            validateGroup(child.group(), depth + 1, columns);
        } else {
            validateCondition(child.condition(), columns);
        }
    }
}

}  // namespace

void validateCondition(const FilterCondition& condition, int columns) {
    // This throws directly instead of through reject, because reject would look up the caption of
    // a column that does not exist.
    if (condition.column < 0 || condition.column >= columns) {
        throw std::invalid_argument("There is no grid column " + std::to_string(condition.column));
    }
    if (!isKnownOperator(condition.op)) {
        reject(condition, "has an unknown operator");
    }
    // The count is checked before the kinds, so a condition with the wrong number of values
    // reports its count and never a kind message.
    requireValueCount(condition);
    requireValueKinds(condition);
    // Here values is empty, since requireValueCount passed, so requireValueKinds checked nothing.
    // The column and the period are checked here instead.
    if (condition.op == FilterOperator::InDatePeriod) {
        if (kindOfColumn(condition.column) != ColumnKind::Date) {
            reject(condition, "cannot use a relative date; only Date can");
        }
        if (!isKnownPeriod(condition.period)) {
            reject(condition, "has an unknown relative date");
        }
    }
}

void validateFilter(const FilterGroup& root, int columns) {
    validateGroup(root, 1, columns);
}

}  // namespace clavix
