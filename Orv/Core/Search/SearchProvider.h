// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/SearchQuery.h"
#include "Core/Search/SearchResult.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace Orv {

/// A source of results, one per feature that searches. Registered with the
/// `ContributionRegistry`; asked by the search model at the root (when
/// enabled) and inside the modes it owns.
///
/// Main thread only: `search` starts there and returns there, moving slow
/// work to the background itself. A coroutine that touches the provider
/// after a suspension must check that it still exists.
class SearchProvider {
public:
    virtual ~SearchProvider();

    /// The provider's id, such as "orv.apps.search"; matched by a mode's
    /// owner, the disabled provider ids of the settings and the tier table.
    virtual QString id() const = 0;

    /// Larger is asked and ranked first; the last tie-break of the ranking.
    virtual int priority() const = 0;

    /// The results for `query`, in the provider's own order. Never fails
    /// towards the caller: on an error it returns nothing or a row that
    /// explains the state. `query.mode()` is none at the root.
    virtual QCoro::Task<SearchResultList> search(SearchQuery query) = 0;

    /// Whether `search(query)` answers from what the provider keeps in
    /// memory, on the turn it is asked, though it may wait for other
    /// queries; false by default. A root search asks it at once whatever its
    /// tier, as one placed with `ProviderAnswers::FromMemory`, and its list
    /// joins the publish of the lists before it. Asked just before the
    /// search; quick.
    virtual bool answersFromMemory(const SearchQuery& query) const;

    /// Called right after the search model entered a mode this provider
    /// owns; does nothing by default.
    virtual QCoro::Task<> didEnterMode(LauncherMode mode);

    /// Called after the search model left a mode this provider owns; does
    /// nothing by default.
    virtual QCoro::Task<> didExitMode(LauncherMode mode);
};

} // namespace Orv
