// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/ProcessesProvider.h"

#include "Core/Matching/CodePointOrder.h"
#include "Platform/RunningApps.h"
#include "Utilities/Processes/ProcessCommand.h"
#include "Utilities/Processes/ProcessResult.h"

#include <algorithm>

namespace Orv {

// Turns a typed process command into rows: the search parses the query, takes the snapshot of
// running applications and passes it with the parsed filter to a free function that drops, sorts
// and wraps the entries. That function keeps no state, so the same snapshot, pid and filter give
// the same rows.
QList<std::shared_ptr<const ProcessResult>>
listProcessResults(const QList<RunningApp>& apps, qint32 ownPid, const QString& filter) {
    const QString needle = filter.toLower();
    QList<const RunningApp*> kept;
    for (const RunningApp& app : apps) {
        if (app.pid == ownPid)
            continue;
        // Either field is enough: the filter "ORG" becomes "org" and keeps an application named
        // "Kate" whose id is "org.kde.kate".
        if (!needle.isEmpty() && !app.name.toLower().contains(needle) &&
            !app.desktopID.toLower().contains(needle))
            continue;
        // Pointers into `apps` spare copies while sorting; they hold because the list is not
        // changed before the return.
        kept.append(&app);
    }
    // Stable, so applications with equal names keep their order in the snapshot.
    std::stable_sort(kept.begin(), kept.end(), [](const RunningApp* a, const RunningApp* b) {
        return precedesByCodePoint(a->name, b->name);
    });
    QList<std::shared_ptr<const ProcessResult>> results;
    for (const RunningApp* app : std::as_const(kept)) {
        // An empty string means unknown here and becomes an absent value, which the row's icon and
        // usage key fall back on.
        const auto known = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        results.append(std::make_shared<ProcessResult>(
            app->identity(), app->name, known(app->desktopID), known(app->desktopFilePath)));
    }
    return results;
}

ProcessesProvider::ProcessesProvider(const RunningApps& apps, qint32 ownPid)
    : m_apps(apps)
    , m_ownPid(ownPid) {}

QString ProcessesProvider::id() const {
    return QStringLiteral("orv.processes");
}

int ProcessesProvider::priority() const {
    return 34;
}

QCoro::Task<SearchResultList> ProcessesProvider::search(SearchQuery query) {
    // Other queries parse to nothing and get no rows; an empty filter lists every application but
    // Orv.
    const auto command = parseProcessCommand(query.raw().trimmed());
    if (!command)
        co_return {};
    // The snapshot is in memory and a few dozen entries long: filtering it
    // here costs less than handing it to another thread.
    SearchResultList results;
    for (auto& result : listProcessResults(m_apps.runningApps(), m_ownPid, command->filter))
        results.append(std::move(result));
    co_return results;
}

} // namespace Orv
