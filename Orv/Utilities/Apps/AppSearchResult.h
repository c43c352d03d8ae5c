// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "Utilities/Apps/AppEntry.h"

#include <optional>

namespace Orv {

class Clock;

/// One application row: a running application to switch to, or an
/// installed one to open. Its id and usage key are the entry's id, so the
/// uses of an application while it runs and while it does not count apart.
/// Immutable; main thread.
class AppSearchResult final : public SearchResult {
public:
    /// A score already worked out: `score` for the query typed as `query`.
    struct KnownScore {
        QString query;
        double score = 0;
    };

    /// The row of `entry`; `clock` (which must outlive it) dates the
    /// "Used …" text. A search that scored the entry passes that score, so
    /// that ranking the row for the same query works nothing out again.
    AppSearchResult(AppEntry entry, const Clock& clock,
                    std::optional<KnownScore> known = std::nullopt);

    /// The entry as the search found it.
    const AppEntry& entry() const { return m_entry; }

    /// The entry's id.
    QString id() const override;
    /// The entry's name.
    QString title() const override;
    /// "Running"; for an installed application its location label, then
    /// " · " and the "Used …" text when it has a last-used date.
    std::optional<QString> subtitle() const override;
    /// The file icon of the `.desktop` file while it exists, else the symbol
    /// "app.dashed".
    ResultIcon icon() const override;
    /// "orv.apps.activateRunning" with the pid (qint32), or
    /// "orv.apps.launchInstalled" with the `.desktop` file's URL (QUrl).
    CommandInvocation primaryInvocation() const override;
    /// "Switch" or "Open".
    QString primaryActionTitle() const override;
    /// `boostedAppScore` of the trimmed, lower-case query (the known score
    /// when the query is the one it was worked out for).
    double score(const SearchQuery& query) const override;

private:
    AppEntry m_entry;
    const Clock& m_clock;
    std::optional<KnownScore> m_known;
};

} // namespace Orv
