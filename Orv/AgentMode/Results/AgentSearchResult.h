// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

namespace Orv {

/// What the agent rows share: each scores by the fuzzy match of the query
/// against its title, with its subtitle as the one keyword (a blank query
/// scores 0); a row that carries a mode runs `CommandInvocation::noop()`,
/// since Return and Tab enter the mode instead. Immutable; main thread.
class AgentSearchResult : public SearchResult {
public:
    double score(const SearchQuery& query) const override;
};

} // namespace Orv
