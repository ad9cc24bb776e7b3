#pragma once

#include <QString>
#include <cstddef>
#include <map>
#include <vector>

#include "ActivityCounts.h"

namespace clavix {

// Which of the chart's ten colours each named key gets, remembered between counts, so that a
// till keeps its colour while the filter changes which keys are the largest. A key seen
// before gets its colour back when no other shown key holds it; a new key takes a colour no
// remembered key holds, else any colour no shown key holds. A change of split forgets all.
class KeyColours {
public:
    // The colour index of each of counts.keys, in their order.
    std::vector<std::size_t> assign(const ActivityCounts& counts);

private:
    int splitColumn_ = -1;
    std::map<QString, std::size_t> colourOfKey_;
};

}  // namespace clavix
