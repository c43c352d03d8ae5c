// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/ProcessResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/DefaultRowData.h"
#include "Utilities/Processes/ProcessCommand.h"

#include <algorithm>

namespace Orv {

ProcessResult::ProcessResult(ProcessIdentity process, QString appName,
                             std::optional<QString> desktopID, std::optional<QString> iconPath)
    : m_process(process)
    , m_appName(appName.isEmpty() ? QStringLiteral("Unknown") : std::move(appName))
    , m_desktopID(std::move(desktopID))
    , m_iconPath(std::move(iconPath)) {}

QVariant ProcessResult::rowData() const {
    return DefaultRowData::withBadge(QStringLiteral("Quit App"));
}

QString ProcessResult::id() const {
    return u"orv.processes." + QString::number(m_process.pid);
}

QString ProcessResult::title() const {
    return m_appName;
}

std::optional<QString> ProcessResult::subtitle() const {
    return u"PID " + QString::number(m_process.pid);
}

ResultIcon ProcessResult::icon() const {
    if (m_desktopID)
        return ResultIcon::bundleIdentifier(*m_desktopID);
    if (m_iconPath)
        return ResultIcon::file(QUrl::fromLocalFile(*m_iconPath));
    return ResultIcon::systemSymbol(QStringLiteral("app.badge"));
}

CommandInvocation ProcessResult::primaryInvocation() const {
    return {CommandID("orv.processes.terminate"), AnyCommandArgument(m_process)};
}

QString ProcessResult::primaryActionTitle() const {
    return QStringLiteral("Quit");
}

QList<ResultAction> ProcessResult::actions() const {
    ResultAction quit;
    quit.id = QStringLiteral("orv.processes.action.quit");
    quit.title = QStringLiteral("Quit");
    quit.systemImage = QStringLiteral("xmark.circle");
    quit.shortcut = Qt::Key_Return;
    quit.invocation = primaryInvocation();
    ResultAction forceQuit;
    forceQuit.id = QStringLiteral("orv.processes.action.forceQuit");
    forceQuit.title = QStringLiteral("Force Quit");
    forceQuit.systemImage = QStringLiteral("exclamationmark.octagon");
    forceQuit.shortcut = Qt::Key_Backspace;
    forceQuit.modifiers = Qt::ControlModifier;
    forceQuit.invocation = {CommandID("orv.processes.forceTerminate"),
                            AnyCommandArgument(m_process)};
    return {quit, forceQuit};
}

QString ProcessResult::usageKey() const {
    return u"orv.processes.kill." + (m_desktopID ? *m_desktopID : m_appName.toLower());
}

// The provider lists rows only for a verb, and the search model drops a row
// scoring 0, so every row scores above 0: the verb alone lists every
// application alike; with a filter the name (then the desktop id) is scored
// against the filter, and a row the filter kept by a part the matcher does
// not reward (a short piece of the id) still scores the least.
double ProcessResult::score(const SearchQuery& query) const {
    const auto command = parseProcessCommand(query.raw().trimmed());
    if (!command || command->filter.isEmpty())
        return MatchTier::TitleWordPrefix;
    const double score = fuzzyScore(command->filter, m_appName,
                                    m_desktopID ? QStringList{*m_desktopID} : QStringList{});
    return std::max(score, 1.0);
}

} // namespace Orv
