#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "DatePeriod.h"
#include "FieldKind.h"
#include "Value.h"

namespace clavix {

enum class GroupOperator { And, Or, NotAnd, NotOr };

// Blank and not blank are Equal and NotEqual with a null value.
enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    In,
    NotIn,
    InDatePeriod,
};

// A test of one grid column's value. Values are held as the tables hold them (texts in their
// stored Windows-1252 form). valueText is the text made when the condition was made and is
// never recomputed; the filter description shows it.
struct FilterCondition {
    int column = 0;  // index into gridColumns
    FilterOperator op = FilterOperator::Equal;
    // One value; two (low, high) for Between and NotBetween; one or more for In and NotIn;
    // none for InDatePeriod.
    std::vector<Value> values;
    DatePeriod period = DatePeriod::Today;  // InDatePeriod only
    QString valueText;

    // Each factory checks its arguments, throwing std::invalid_argument with a message, and
    // makes the value text from the display texts of the values ("blank" for null; bounds and
    // lists joined by ";").
    static FilterCondition compare(int column, FilterOperator op, Value value);
    static FilterCondition blank(int column);
    static FilterCondition notBlank(int column);
    static FilterCondition between(int column, Value low, Value high, bool negated = false);
    static FilterCondition in(int column, std::vector<Value> values, bool negated = false);
    // Only on the "Date" column.
    static FilterCondition inPeriod(int column, DatePeriod period);

    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

class FilterNode;

struct FilterGroup {
    GroupOperator op = GroupOperator::And;
    std::vector<FilterNode> children;

    friend bool operator==(const FilterGroup&, const FilterGroup&) = default;
};

// A child of a group: a condition or a nested group.
class FilterNode {
public:
    FilterNode(FilterCondition condition) : item_(std::move(condition)) {}
    FilterNode(FilterGroup group) : item_(std::move(group)) {}

    bool isGroup() const { return std::holds_alternative<FilterGroup>(item_); }
    const FilterCondition& condition() const { return std::get<FilterCondition>(item_); }
    FilterCondition& condition() { return std::get<FilterCondition>(item_); }
    const FilterGroup& group() const { return std::get<FilterGroup>(item_); }
    FilterGroup& group() { return std::get<FilterGroup>(item_); }

    friend bool operator==(const FilterNode&, const FilterNode&) = default;

private:
    std::variant<FilterCondition, FilterGroup> item_;
};

// The grid's filter: a tree of conditions under a root group, and the on/off flag. While the
// flag is off the conditions are kept and described but filter out nothing.
struct FilterCriteria {
    FilterGroup root;
    bool active = false;

    bool isEmpty() const { return root.children.empty(); }

    friend bool operator==(const FilterCriteria&, const FilterCriteria&) = default;
};

// The symbol the filter description shows for an operator ("=", "LIKE", "not between"); empty
// for InDatePeriod, which shows the words of its period.
QString operatorSymbol(FilterOperator op);

// The column's caption, e.g. "POS Mode"; throws std::invalid_argument for a number that is no
// grid column (see GridColumns.h).
QString columnCaption(int column);

// Throws std::invalid_argument for a number that is no grid column.
void requireGridColumn(int column);

// The kind of the field a grid column shows (text, small integer, float or date); throws
// std::invalid_argument for a number that is no grid column.
FieldKind columnKind(int column);

// A grid shows its first shownColumns columns (the eleven of one session, a set's two more).
// A filter with a condition on a column the grid does not show, a set's column on one
// session's grid, is refused rather than trimmed: without the condition the rows passing would
// not be the rows the filter describes. Throws std::invalid_argument naming the first such
// column.
void requireShownColumns(const FilterGroup& root, int shownColumns);

}  // namespace clavix
