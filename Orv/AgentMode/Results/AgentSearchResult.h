// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

namespace Orv {

/// What the agent rows share: each scores by the fuzzy match of the query
/// against its title, with its subtitle as the one keyword (a blank query
/// scores 0), and a row that carries a mode names "orv.noop", which no
/// command answers, since Return and Tab enter the mode instead. Immutable;
/// main thread.
class AgentSearchResult : public SearchResult {
public:
    double score(const SearchQuery& query) const override;

protected:
    /// "orv.noop", without argument.
    static CommandInvocation noopInvocation();
};

} // namespace Orv
