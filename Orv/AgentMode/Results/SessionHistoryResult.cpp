// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/SessionHistoryResult.h"

#include "AgentMode/AgentTexts.h"
#include "Core/Formatting/RelativeDateTime.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Turns one stored session summary into a history row, with its texts worked out once at
// construction. The id text and the row data read m_summary, not the parameter, which has been
// moved from by then; this relies on m_summary being declared before both. The relative date is
// therefore fixed to the `now` passed in, and a fresh date needs a new row.
SessionHistoryResult::SessionHistoryResult(JSONLSessionReader::SessionSummary summary, Agent agent,
                                           bool showsAgentBadge, const QDateTime& now)
    : m_summary(std::move(summary))
    , m_agent(std::move(agent))
    , m_showsAgentBadge(showsAgentBadge)
    , m_sessionIDText(m_summary.id.toString(QUuid::WithoutBraces).toLower())
    , m_row{.firstPrompt = m_summary.firstPrompt,
            .turnText = countedNoun(m_summary.turnCount, u"turn"),
            .dateText = abbreviatedRelativeDateTime(m_summary.lastEventAt, now)} {}

QString SessionHistoryResult::id() const {
    return u"orv.agent.history."_s + m_sessionIDText;
}

QString SessionHistoryResult::title() const {
    return m_summary.firstPrompt;
}

std::optional<QString> SessionHistoryResult::subtitle() const {
    QString text;
    if (m_showsAgentBadge)
        text = m_agent.displayName + u" · "_s;
    // With the badge, an agent named "A" and 3 turns give "A · 3 turns · " and the date; without
    // it the text starts at "3 turns".
    return text + m_row.turnText + u" · "_s + m_row.dateText;
}

ResultIcon SessionHistoryResult::icon() const {
    return m_agent.icon;
}

CommandInvocation SessionHistoryResult::primaryInvocation() const {
    return {"orv.agent.openSession", AnyCommandArgument(m_summary.id)};
}

QString SessionHistoryResult::primaryActionTitle() const {
    return u"Open Session"_s;
}

QList<ResultAction> SessionHistoryResult::actions() const {
    ResultAction remove;
    remove.id = u"delete session"_s;
    remove.title = u"Delete Session"_s;
    remove.shortcut = Qt::Key_Delete;
    remove.modifiers = Qt::ControlModifier;
    // Carries the same id value as the open command, so both act on the conversation this row
    // shows.
    remove.invocation = {"orv.agent.deleteSession", AnyCommandArgument(m_summary.id)};
    remove.keepsPanelOpen = true;
    return {remove};
}

std::optional<QString> SessionHistoryResult::rendererKey() const {
    return u"agentSessionRow"_s;
}

bool SessionHistoryResult::keepsPanelOpen() const {
    return true;
}

QVariant SessionHistoryResult::rowData() const {
    // The subtitle uses the same turn and date texts, so the two cannot disagree.
    return QVariant::fromValue(m_row);
}

} // namespace Orv
