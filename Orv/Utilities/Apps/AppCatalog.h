// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchIndex.h"
#include "Utilities/Apps/AppEntry.h"

#include <QList>
#include <QString>

#include <vector>

namespace Orv {

/// One application a search found, with its score (`boostedAppScore`).
struct FoundApp {
    AppEntry entry;
    double score = 0;
};

/// The running and installed applications merged and ordered once
/// (`mergeRunningAndInstalledApps`) with their names in a `MatchIndex`: what
/// every keystroke scores against until either list changes.
///
/// Building merges, sorts and normalises every name, so build it off the
/// main thread. Immutable; any thread.
class AppCatalog {
public:
    /// The catalog of `running` and `installed`.
    AppCatalog(QList<AppEntry> running, QList<AppEntry> installed);

    /// Whether this catalog was built from these lists: the same running
    /// entries, and the very same installed list (a shared copy of it).
    bool isFor(const QList<AppEntry>& running, const QList<AppEntry>& installed) const;

    /// The merged applications, in index order.
    const QList<AppEntry>& merged() const { return m_merged; }

    /// The applications whose names match `lowerQuery` (trimmed and in lower
    /// case), best first: higher fuzzy score of the name first, a running
    /// entry before an installed one at equal scores, else the merged order.
    std::vector<FoundApp> find(const QString& lowerQuery) const;

private:
    QList<AppEntry> m_running;
    QList<AppEntry> m_installed;
    QList<AppEntry> m_merged;
    MatchIndex m_names;
};

} // namespace Orv
