/*
 * Serves a column's filter button. columnFilterList lists the column's entries with check marks
 * read from the criteria, and the checkColumn functions rewrite the criteria when entries are
 * checked. Every edit first removes the column's nodes, as isColumnNode finds them, from the root
 * group and then appends the new conditions, so checking again replaces rather than adds. Only
 * conditions outside negating groups count toward check marks.
 */
#include "ColumnFilter.h"

#include <algorithm>

#include "ColumnRanks.h"
#include "DisplayText.h"
#include "ValueComparison.h"

namespace clavix {

namespace {

// Recursion runs through isColumnNode: a nested group counts only if every child, down to its
// leaves, is on the column and no group on the way is empty.
bool allConditionsOn(const FilterGroup& group, int column) {
    return std::all_of(group.children.begin(), group.children.end(),
                       [column](const FilterNode& child) { return isColumnNode(child, column); });
}

void removeColumnNodes(FilterGroup& root, int column) {
    // Only the root's direct children are removed; conditions on the column inside mixed groups
    // stay.
    std::erase_if(root.children,
                  [column](const FilterNode& child) { return isColumnNode(child, column); });
}

void placeColumnConditions(FilterCriteria& criteria, int column,
                           std::vector<FilterCondition> conditions) {
    removeColumnNodes(criteria.root, column);
    if (conditions.empty()) {
        return;
    }
    // Under an or root, or with one condition, the conditions go into the root itself. Under any
    // other root, several values are wrapped in one or group, so a record needs to match only one
    // of them. Example: an and root checked for A and B gains Or{column = A, column = B}.
    if (conditions.size() == 1 || criteria.root.op == GroupOperator::Or) {
        for (auto& condition : conditions) {
            criteria.root.children.emplace_back(std::move(condition));
        }
    } else {
        FilterGroup group{GroupOperator::Or, {}};
        for (auto& condition : conditions) {
            group.children.emplace_back(std::move(condition));
        }
        criteria.root.children.emplace_back(std::move(group));
    }
    criteria.active = true;
}

bool isNegation(GroupOperator op) {
    return op == GroupOperator::NotAnd || op == GroupOperator::NotOr;
}

// Calls f for every condition among the column's conditions that the list could have made:
// those not under a negating group.
template <typename F>
void forEachColumnCondition(const FilterGroup& group, int column, F&& f) {
    // A negating group, the root included, hides every condition beneath it from the list's marks.
    if (isNegation(group.op)) {
        return;
    }
    for (const FilterNode& child : group.children) {
        if (!isColumnNode(child, column)) {
            continue;
        }
        // A child group reaches this point only when all its conditions are on the column, so its
        // conditions are visited too.
        if (child.isGroup()) {
            forEachColumnCondition(child.group(), column, f);
        } else {
            f(child.condition());
        }
    }
}

bool isValueCondition(const FilterCondition& condition, const Value& value) {
    // Matches an equal condition with exactly one value that compares equal. Called with Value(),
    // it matches the blanks condition.
    return condition.op == FilterOperator::Equal && condition.values.size() == 1 &&
           compareValues(condition.values.front(), value) == 0;
}

}  // namespace

bool isColumnNode(const FilterNode& node, int column) {
    if (!node.isGroup()) {
        return node.condition().column == column;
    }
    return !node.group().children.empty() && allConditionsOn(node.group(), column);
}

std::vector<FilterListEntry> columnFilterList(const BoundColumns& columns, int column,
                                              const FilterCriteria& criteria) {
    using Kind = FilterListEntry::Kind;
    std::vector<FilterListEntry> entries;
    entries.push_back({Kind::All, QStringLiteral("(All)"), {}, false});
    entries.push_back({Kind::Custom, QStringLiteral("(Custom...)"), {}, false});
    const Column* bound = columns.column(column);
    // An unbound column, or one that holds fewer rows than there are records, gets only the two
    // fixed entries.
    if (bound == nullptr || bound->rowCount() < columns.recordCount()) {
        return entries;
    }
    DistinctValues distinct = distinctValues(*bound, columns.nulls(column));
    std::vector<FilterCondition> conditions;
    // The column's conditions are gathered once; each entry's mark is whether any of them matches
    // that entry.
    forEachColumnCondition(criteria.root, column,
                           [&conditions](const FilterCondition& c) { conditions.push_back(c); });
    const auto holds = [&conditions](const auto& test) {
        return std::any_of(conditions.begin(), conditions.end(), test);
    };
    if (distinct.hasNull) {
        entries.push_back(
            {Kind::Blanks, QStringLiteral("(Blanks)"), {}, holds([](const FilterCondition& c) {
                 return isValueCondition(c, Value());
             })});
        entries.push_back({Kind::NonBlanks,
                           QStringLiteral("(NonBlanks)"),
                           {},
                           holds([](const FilterCondition& c) {
                               // NonBlanks is marked by a not-equal condition with a single null
                               // value.
                               return c.op == FilterOperator::NotEqual && c.values.size() == 1 &&
                                      c.values.front().isNull();
                           })});
    }
    if (bound->kind() == FieldKind::Date) {
        for (const DatePeriod period : allDatePeriods) {
            QString words = datePeriodWords(period);
            // Drops the three characters of "is " and raises the first letter, giving entries such
            // as "Last week".
            words.remove(0, 3);  // "is "
            words[0] = words[0].toUpper();
            entries.push_back({Kind::DatePeriod,
                               std::move(words),
                               {},
                               holds([period](const FilterCondition& c) {
                                   return c.op == FilterOperator::InDatePeriod &&
                                          c.period == period;
                               }),
                               period});
        }
    }
    entries.reserve(entries.size() + distinct.values.size());
    for (Value& value : distinct.values) {
        const bool checked =
            holds([&value](const FilterCondition& c) { return isValueCondition(c, value); });
        QString text = displayText(value);
        entries.push_back({Kind::Value, std::move(text), std::move(value), checked});
    }
    return entries;
}

void checkColumnValues(FilterCriteria& criteria, int column, const std::vector<Value>& values) {
    std::vector<FilterCondition> conditions;
    conditions.reserve(values.size());
    for (const Value& value : values) {
        conditions.push_back(FilterCondition::compare(column, FilterOperator::Equal, value));
    }
    placeColumnConditions(criteria, column, std::move(conditions));
}

void checkColumnDatePeriods(FilterCriteria& criteria, int column,
                            const std::vector<DatePeriod>& periods) {
    std::vector<FilterCondition> conditions;
    conditions.reserve(periods.size());
    for (const DatePeriod period : periods) {
        conditions.push_back(FilterCondition::inPeriod(column, period));
    }
    placeColumnConditions(criteria, column, std::move(conditions));
}

void checkColumnNonBlanks(FilterCriteria& criteria, int column) {
    FilterCondition condition = FilterCondition::notBlank(column);
    // Unlike checked values, the not-blank condition goes straight into the root whatever the
    // root's operator is.
    removeColumnNodes(criteria.root, column);
    criteria.root.children.emplace_back(std::move(condition));
    criteria.active = true;
}

void checkColumnAll(FilterCriteria& criteria, int column) {
    removeColumnNodes(criteria.root, column);
}

}  // namespace clavix
