#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace clavix::testing {

// A row of a set of sessions: a press and whose it is.
struct SetPress {
    std::string location;
    int sessionNo = 0;
    Press press;
};

// vtblBTN as a set of sessions fills it: the twelve fields of the session log, LOCATION when
// the set comes from a head office's locations, then SESSION_NO.
std::unique_ptr<WorkingTable> makeSetTable(const std::vector<SetPress>& presses,
                                           bool withLocation = true);

}  // namespace clavix::testing
