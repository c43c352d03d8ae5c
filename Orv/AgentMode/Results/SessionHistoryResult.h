// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"
#include "AgentMode/Results/AgentSessionRowData.h"
#include "Agents/Agent.h"
#include "Agents/Sessions/JSONLSessionReader.h"

#include <QDateTime>

namespace Orv {

/// One stored conversation in a history list, drawn by the
/// "agentSessionRow" renderer. Return opens it ("orv.agent.openSession"
/// with its id); Ctrl+Delete deletes it. Immutable; main thread.
class SessionHistoryResult final : public AgentSearchResult {
public:
    /// The row of `summary`, held with `agent`; `showsAgentBadge` puts the
    /// agent's name first in the subtitle (the History of all agents). Its
    /// date is told relative to `now`.
    SessionHistoryResult(JSONLSessionReader::SessionSummary summary, Agent agent,
                         bool showsAgentBadge, const QDateTime& now);

    /// The conversation.
    const JSONLSessionReader::SessionSummary& summary() const { return m_summary; }
    /// The agent it was held with.
    const Agent& agent() const { return m_agent; }
    /// Whether the subtitle names the agent.
    bool showsAgentBadge() const { return m_showsAgentBadge; }

    /// "orv.agent.history." and the session id in lower case.
    QString id() const override;
    /// The first prompt.
    QString title() const override;
    /// ["NAME · "] "N turns · " and the relative date of the last event.
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    CommandInvocation primaryInvocation() const override;
    /// "Open Session".
    QString primaryActionTitle() const override;
    /// "Delete Session" (Ctrl+Delete).
    QList<ResultAction> actions() const override;
    /// "agentSessionRow".
    std::optional<QString> rendererKey() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// The row's `AgentSessionRowData`.
    QVariant rowData() const override;

private:
    const JSONLSessionReader::SessionSummary m_summary;
    const Agent m_agent;
    const bool m_showsAgentBadge;
    const QString m_sessionIDText;
    const AgentSessionRowData m_row;
};

} // namespace Orv
