// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentSearchResult.h"

namespace Orv {

// Scores a row by handing the query to the inherited title and subtitle helper.
double AgentSearchResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
