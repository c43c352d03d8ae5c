// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppSearchResult.h"

#include "Core/Async/Clock.h"
#include "Utilities/Apps/AppLocationLabel.h"
#include "Utilities/Apps/AppSearchMerge.h"

#include <QFileInfo>

namespace Orv {

// Presents one application entry as a search row, working out its texts, icon and command when
// asked. Whether the entry is running decides the wording and the command, which gets the pid or
// the bundle URL to match. A score handed in at construction is reused for as long as the query
// text stays the same.
AppSearchResult::AppSearchResult(AppEntry entry, const Clock& clock,
                                 std::optional<KnownScore> known)
    : m_entry(std::move(entry))
    , m_clock(clock)
    , m_known(std::move(known)) {}

QString AppSearchResult::id() const {
    return m_entry.id;
}

QString AppSearchResult::title() const {
    return m_entry.name;
}

std::optional<QString> AppSearchResult::subtitle() const {
    if (isRunningEntry(m_entry))
        return QStringLiteral("Running");
    QString text = bundleLocationLabel(m_entry.kind.bundleURL().toLocalFile());
    if (m_entry.lastUsedDate)
        text += u" · " + lastUsedText(*m_entry.lastUsedDate, m_clock.now());
    return text;
}

ResultIcon AppSearchResult::icon() const {
    // Checked at each call, since the file can vanish after the entry was made.
    if (m_entry.iconPath && QFileInfo::exists(*m_entry.iconPath))
        return ResultIcon::file(QUrl::fromLocalFile(*m_entry.iconPath));
    return ResultIcon::systemSymbol(QStringLiteral("app.dashed"));
}

CommandInvocation AppSearchResult::primaryInvocation() const {
    if (isRunningEntry(m_entry))
        return {CommandID("orv.apps.activateRunning"), AnyCommandArgument(m_entry.kind.pid())};
    return {CommandID("orv.apps.launchInstalled"), AnyCommandArgument(m_entry.kind.bundleURL())};
}

QString AppSearchResult::primaryActionTitle() const {
    return isRunningEntry(m_entry) ? QStringLiteral("Switch") : QStringLiteral("Open");
}

double AppSearchResult::score(const SearchQuery& query) const {
    // Raw texts are compared, so a known score for "fire" is not used for "fire " with a trailing
    // space; that one is scored afresh, though trimming makes both the same.
    if (m_known && m_known->query == query.raw())
        return m_known->score;
    return boostedAppScore(m_entry, query.raw().trimmed().toLower());
}

} // namespace Orv
