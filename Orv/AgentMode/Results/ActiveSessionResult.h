// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentSearchResult.h"
#include "AgentMode/Results/AgentTimelineRowData.h"
#include "Agents/Agent.h"
#include "Agents/Sessions/AgentSession.h"

#include <QPointer>

namespace Orv {

/// The model actions of a conversation with `agent` on `selectedModelID`:
/// one per model of the runtime's catalogue, in its order, "Use NAME" or,
/// for the model in use, "Using NAME", with " · Basic" after the runtime's
/// basic model. Each runs "orv.agent.setModel" with an
/// `AgentModelSelectionInvocation` and keeps the panel open. Pure; main
/// thread.
QList<ResultAction> agentModelActions(const Agent& agent, const QString& selectedModelID);

/// The one row of an agent mode's conversation view: the active tab's live
/// conversation, drawn by the "agentTimeline" renderer. Return sends the
/// typed prompt to "orv.agent.sendPrompt"; the actions choose the model.
///
/// Holds the session weakly: once its tab is gone the row keeps its texts
/// but submits nothing, offers no actions and hands the renderer no session.
/// Main thread only.
class ActiveSessionResult final : public AgentSearchResult {
public:
    /// The row of `session`, which may go away before the row does.
    explicit ActiveSessionResult(AgentSession& session);

    /// The session, or null once it is gone.
    AgentSession* session() const { return m_session.data(); }

    /// "orv.agent.active." and the session's id in upper case.
    QString id() const override;
    /// The agent's name.
    QString title() const override;
    /// The runtime's name, " · " and the name of the model in use.
    std::optional<QString> subtitle() const override;
    ResultIcon icon() const override;
    /// "orv.agent.sendPrompt", which takes the typed text.
    CommandInvocation primaryInvocation() const override;
    /// "Send".
    QString primaryActionTitle() const override;
    QList<ResultAction> actions() const override;
    /// "agentTimeline".
    std::optional<QString> rendererKey() const override;
    /// True while the session lives.
    bool submitsQuery() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// The row's `AgentTimelineRowData`: the session while it lives.
    QVariant rowData() const override;

private:
    QString modelID() const;

    QPointer<AgentSession> m_session;
    const Agent m_agent;
    const QString m_sessionIDText;
    const QString m_modelIDWhenBuilt;
};

} // namespace Orv
