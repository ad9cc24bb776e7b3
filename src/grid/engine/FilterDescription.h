#pragma once

#include <QString>

#include "FilterCriteria.h"

namespace clavix {

// The text of the grid's filter panel, which the printed report repeats: "<Filter is Empty>"
// without a condition, otherwise every group and condition in brackets, e.g.
// "(POS Mode = Tabs) and ((Station = 2) or (Station = 3))". The on/off flag plays no part.
QString filterDescription(const FilterCriteria& criteria);

QString groupText(const FilterGroup& group);
QString conditionText(const FilterCondition& condition);

}  // namespace clavix
