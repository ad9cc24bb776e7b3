#pragma once

#include "FilterCriteria.h"
#include "GridColumns.h"

namespace clavix {

// Checks that a condition tree fits the filter model, throwing std::invalid_argument with a
// message that names the first fault found:
// - every group operator, operator and relative-date period is one the model has;
// - every condition names one of the first `columns` grid columns (a set's two columns join
//   the eleven only where the grid shows them; a filter file may name them);
// - =, <>, <, <=, >, >=, LIKE and NOT LIKE take one value, between and not between two
//   (low, high), in and not in one or more, relative dates none;
// - a value is of the column's kind (a date on "Date", a number on the number columns, a text
//   on the text columns), except that = and <> take a null (blank, not blank) and LIKE and
//   NOT LIKE take a text pattern on any column;
// - relative dates apply to "Date" only;
// - groups nest at most kMaxFilterDepth deep, so that a tree from a file cannot exhaust the
//   stack of the code that walks it.
// Every entry point that takes a tree (the engine's filter calls, the filter file reader, the
// filter builder) checks it so before it changes anything.
void validateFilter(const FilterGroup& root, int columns = kSessionColumnCount);
void validateCondition(const FilterCondition& condition, int columns = kSessionColumnCount);

inline constexpr int kMaxFilterDepth = 64;

}  // namespace clavix
