// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <memory>

namespace Orv {

/// One result a search kept, with what breaks ties between equal scores.
/// Plain value; main thread.
struct RankedEntry {
    /// The priority of the provider that returned the result; the alias row
    /// has the largest integer.
    int providerPriority = 0;
    /// The result's index in its provider's list; the alias row has -1.
    int position = 0;
    /// The result.
    std::shared_ptr<const SearchResult> result;
};

} // namespace Orv
