#pragma once

#include <QString>
#include <vector>

#include "BoundColumns.h"
#include "FilterCriteria.h"

namespace clavix {

// One entry of the list behind a column's filter button.
struct FilterListEntry {
    enum class Kind { All, Custom, Blanks, NonBlanks, DatePeriod, Value };

    Kind kind = Kind::Value;
    QString text;          // "(All)", "(Custom...)", "(Blanks)", "(NonBlanks)" or the display text
    Value value;           // for Kind::Value
    bool checked = false;  // the filter holds the entry's condition on the column
    clavix::DatePeriod period = clavix::DatePeriod::Today;  // for Kind::DatePeriod
};

// "(All)", "(Custom...)", then "(Blanks)" and "(NonBlanks)" when the column holds a null,
// then for the Date column the relative dates ("Today", "Last week", ...), then the column's
// distinct values over all records, ascending. Checked marks follow the
// column's equal and not-blank conditions in the criteria, outside negating groups.
std::vector<FilterListEntry> columnFilterList(const BoundColumns& columns, int column,
                                              const FilterCriteria& criteria);

// The edits the list makes. Checking values replaces the column's conditions by equal
// conditions on them (a null value stands for "(Blanks)"): directly in the root group when it
// is an or group or when a single value is checked, otherwise in a new or group appended to
// the root group. Switches the filter on; with no value checked it only removes the column's
// conditions and leaves the flag.
void checkColumnValues(FilterCriteria& criteria, int column, const std::vector<Value>& values);
// Replaces the column's conditions by relative-date conditions on the Date column, placed as
// checked values are; with none it only removes the column's conditions and leaves the flag.
void checkColumnDatePeriods(FilterCriteria& criteria, int column,
                            const std::vector<DatePeriod>& periods);
// Replaces the column's conditions by one not-blank condition and switches the filter on.
void checkColumnNonBlanks(FilterCriteria& criteria, int column);
// "(All)": removes the column's conditions and leaves the flag as it is.
void checkColumnAll(FilterCriteria& criteria, int column);

// The column's conditions: the root group's conditions on the column, and its nested groups
// whose conditions are all on the column.
bool isColumnNode(const FilterNode& node, int column);

}  // namespace clavix
