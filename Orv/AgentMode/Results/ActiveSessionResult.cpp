// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/ActiveSessionResult.h"

#include "AgentMode/AgentModelSelectionInvocation.h"
#include "AgentMode/AgentTexts.h"
#include "Agents/Setup/AgentModelCatalog.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the row of a live conversation and the model choices it offers. The constructor copies
// the agent, the id text and the current model, so the texts still work after the QPointer to the
// session turns null, and the methods that need the session check the pointer first. actions()
// passes the session's present model to agentModelActions(), which walks the runtime's catalogue
// and marks the option with an equal id; an id the catalogue lacks marks none.
QList<ResultAction> agentModelActions(const Agent& agent, const QString& selectedModelID) {
    QList<ResultAction> actions;
    for (const AgentModelOption& option : agentModelCatalog(agent.runtime)) {
        const bool selected = option.modelID == selectedModelID;
        ResultAction action;
        action.id = u"orv.agent.model."_s + option.modelID;
        action.title = (selected ? u"Using "_s : u"Use "_s) + option.displayName;
        if (option.isBasic)
            action.title += u" · Basic"_s;
        action.systemImage = selected ? u"checkmark.circle.fill"_s : u"cpu"_s;
        action.invocation = {"orv.agent.setModel",
                             AnyCommandArgument(AgentModelSelectionInvocation{option.modelID})};
        action.keepsPanelOpen = true;
        actions.append(std::move(action));
    }
    return actions;
}

ActiveSessionResult::ActiveSessionResult(AgentSession& session)
    : m_session(&session)
    , m_agent(session.agent())
    , m_sessionIDText(session.id().toString(QUuid::WithoutBraces).toUpper())
    , m_modelIDWhenBuilt(session.selectedModelID()) {}

QString ActiveSessionResult::id() const {
    // Rests on the session id alone, so the row keeps its identity when the model changes.
    return u"orv.agent.active."_s + m_sessionIDText;
}

QString ActiveSessionResult::title() const {
    return m_agent.displayName;
}

std::optional<QString> ActiveSessionResult::subtitle() const {
    // The model is looked up on each call, so the text follows a switch made while the session
    // lives.
    return agentRuntimeName(m_agent.runtime) + u" · "_s + m_agent.modelDisplayName(modelID());
}

ResultIcon ActiveSessionResult::icon() const {
    return m_agent.icon;
}

CommandInvocation ActiveSessionResult::primaryInvocation() const {
    // Without the typed text (see submitsQuery) the command sends nothing.
    return {"orv.agent.sendPrompt", std::nullopt};
}

QString ActiveSessionResult::primaryActionTitle() const {
    return u"Send"_s;
}

QList<ResultAction> ActiveSessionResult::actions() const {
    if (!m_session)
        return {};
    return agentModelActions(m_agent, m_session->selectedModelID());
}

std::optional<QString> ActiveSessionResult::rendererKey() const {
    return u"agentTimeline"_s;
}

bool ActiveSessionResult::submitsQuery() const {
    // A row left over from a closed tab must not send its prompt to whatever
    // tab is active now.
    return !m_session.isNull();
}

bool ActiveSessionResult::keepsPanelOpen() const {
    return true;
}

QVariant ActiveSessionResult::rowData() const {
    // The weak pointer itself goes into the variant, so a value the renderer keeps also turns null
    // when the session is destroyed.
    return QVariant::fromValue(AgentTimelineRowData{.sessionPointer = m_session});
}

// Once the session is gone this gives the model at construction, not the last one chosen: a row
// built on model A whose session moved to B names A again.
QString ActiveSessionResult::modelID() const {
    return m_session ? m_session->selectedModelID() : m_modelIDWhenBuilt;
}

} // namespace Orv
