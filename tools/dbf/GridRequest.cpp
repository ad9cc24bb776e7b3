/*
 * Loads the optional filter file and turns each group caption into a grid column before the engine
 * is touched, then hands both over: the filter only when a file was named, the grouping in every
 * case, an empty list included.
 */
#include "GridRequest.h"

#include "FilterFile.h"
#include "LogGridEngine.h"
#include "LogSession.h"

namespace clavix {

void applyGridRequest(LogGridEngine& engine, const std::optional<std::string>& filterFile,
                      const std::vector<std::string>& groupCaptions) {
    std::optional<FilterGroup> filter;
    if (filterFile) {
        filter = loadFilterFile(*filterFile);
    }
    std::vector<int> grouping;
    grouping.reserve(groupCaptions.size());
    for (const std::string& caption : groupCaptions) {
        grouping.push_back(gridColumnOfCaption(caption));
    }
    if (filter) {
        engine.setFilter(std::move(*filter));
    }
    engine.setGrouping(grouping);
}

}  // namespace clavix
