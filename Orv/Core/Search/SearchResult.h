// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandInvocation.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Launcher/ResultAction.h"
#include "Core/Launcher/ResultIcon.h"
#include "Core/Search/SearchQuery.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Orv {

/// One result row: how it looks, what Return runs, which further actions it
/// offers and how well it matches a query. One subclass per kind of row;
/// providers build fresh results for every search.
///
/// Subclasses give the pure members; the others have the defaults stated.
/// Results do not change once built. Main thread only.
class SearchResult {
public:
    virtual ~SearchResult();

    /// The row's stable identity (for example "orv.settings.entry"): keys the
    /// score cache, the surviving selection and the row in the views.
    virtual QString id() const = 0;

    /// The row title.
    virtual QString title() const = 0;

    /// The second line; none for a one-line row.
    virtual std::optional<QString> subtitle() const = 0;

    /// The row icon.
    virtual ResultIcon icon() const = 0;

    /// What Return runs (unless the result carries a mode).
    virtual CommandInvocation primaryInvocation() const = 0;

    /// The label of the Return action: "Open", or "Enter Mode" for a result
    /// that carries a mode.
    virtual QString primaryActionTitle() const;

    /// Further actions, in display order; none by default.
    virtual QList<ResultAction> actions() const;

    /// The key of a custom row renderer in the contribution registry; none
    /// (the default row) by default.
    virtual std::optional<QString> rendererKey() const;

    /// A mode that Return or Tab enters instead of running
    /// `primaryInvocation`; none by default.
    virtual std::optional<LauncherMode> mode() const;

    /// Whether Return hands the typed text to `primaryInvocation` as its
    /// QString argument and then clears the query; false by default.
    virtual bool submitsQuery() const;

    /// Whether the panel stays up after `primaryInvocation` ran; false by
    /// default.
    virtual bool keepsPanelOpen() const;

    /// The key a run of this result is recorded under for the usage boost;
    /// `id()` by default.
    virtual QString usageKey() const;

    /// Whether this result takes the selection when a re-published list no
    /// longer holds the selected row; false by default.
    virtual bool prefersSelection() const;

    /// Whether the usage boost applies to this result; true by default.
    virtual bool ranksByUsage() const;

    /// Whether the result stands below every other one whatever the scores:
    /// a notice about the search itself, never to take the place of a row
    /// that answers the query (a mode's entry row included). False by
    /// default.
    virtual bool ranksLast() const;

    /// A toast shown after `primaryInvocation` ran, keeping the panel up;
    /// none by default.
    virtual std::optional<QString> confirmationToast() const;

    /// The typed value its renderer draws from (a gadget such as
    /// `ModeEntryRowData`); none by default.
    virtual QVariant rowData() const;

    /// The relevance of the result for `query`; 0 or less drops it from a
    /// root search with a non-blank query. Most types use
    /// `titleAndSubtitleScore`.
    virtual double score(const SearchQuery& query) const = 0;

protected:
    /// The shared scoring rule: `fuzzyScore` of the query against `title()`,
    /// with `subtitle()` as the only keyword when there is one. Both texts are
    /// prepared through `MatchTextCache::forThisThread()`.
    double titleAndSubtitleScore(const SearchQuery& query) const;
    /// The same rule over texts the caller prepared and keeps: a result
    /// that outlives many searches prepares its title and subtitle once.
    static double titleAndSubtitleScore(const SearchQuery& query, const MatchText& title,
                                        const QList<MatchText>& keywords);
};

/// Results as providers return them and the search model holds them.
using SearchResultList = QList<std::shared_ptr<const SearchResult>>;

} // namespace Orv
