// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppCatalog.h"

#include "Utilities/Apps/AppSearchMerge.h"

#include <QStringList>

#include <algorithm>

namespace Orv {

namespace {

// Merges running and installed applications once and answers name searches over the result. The
// names are taken in merged order, so a row reported by the match index is also a position in the
// merged list, and `find` uses it to get back to the entry.
QStringList namesOf(const QList<AppEntry>& entries) {
    QStringList names;
    names.reserve(entries.size());
    for (const AppEntry& entry : entries)
        names.append(entry.name);
    return names;
}

} // namespace

// The merge reads the members, not the moved-from parameters, so the lists must stay declared
// before `m_merged`, and that before `m_names`.
AppCatalog::AppCatalog(QList<AppEntry> running, QList<AppEntry> installed)
    : m_running(std::move(running))
    , m_installed(std::move(installed))
    , m_merged(mergeRunningAndInstalledApps(m_running, m_installed))
    , m_names(namesOf(m_merged)) {}

bool AppCatalog::isFor(const QList<AppEntry>& running, const QList<AppEntry>& installed) const {
    // The installed list is compared by shared storage, which costs no walk over it; an equal list
    // built separately does not count as the same.
    return m_installed.isSharedWith(installed) && m_running == running;
}

std::vector<FoundApp> AppCatalog::find(const QString& lowerQuery) const {
    std::vector<IndexMatch> matches = m_names.matches(MatchQuery(lowerQuery));
    // Rows are distinct, so this order is total and equals the stable sort
    // by score and kind.
    std::sort(matches.begin(), matches.end(), [this](const IndexMatch& a, const IndexMatch& b) {
        if (a.score != b.score)
            return a.score > b.score;
        const bool aRuns = isRunningEntry(m_merged[a.row]);
        const bool bRuns = isRunningEntry(m_merged[b.row]);
        if (aRuns != bRuns)
            return aRuns;
        return a.row < b.row;
    });
    std::vector<FoundApp> found;
    found.reserve(matches.size());
    for (const IndexMatch& match : matches) {
        const AppEntry& entry = m_merged[match.row];
        // The boost is applied after sorting, so the order follows the plain match scores.
        found.push_back({entry, boostAppScore(entry, match.score)});
    }
    return found;
}

} // namespace Orv
