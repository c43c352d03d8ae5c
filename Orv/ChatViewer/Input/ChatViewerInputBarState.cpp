// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Input/ChatViewerInputBarState.h"

#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/ChatViewerBinding.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Ties the typed text and the service's active session to what the input bar may show and send.
// Every question about an open conversation goes through this lookup, which gives null without a
// service as well as without a session. A change of service, session or text ends in
// updateCanSend, which stores whether prompt has anything to give.
AgentSession* activeSessionOf(const ChatWorkspaceService* service) {
    return service ? service->workspace().activeSession() : nullptr;
}

} // namespace

ChatViewerInputBarState::ChatViewerInputBarState(QObject* parent)
    : QObject(parent) {}

ChatViewerInputBarState::~ChatViewerInputBarState() = default;

void ChatViewerInputBarState::setService(ChatWorkspaceService* service) {
    if (!rebindTarget(this, m_service, service, &ChatViewerInputBarState::serviceChanged))
        return;
    if (m_service) {
        connect(&m_service->workspace(), &ChatWorkspace::activeSessionChanged, this, [this] {
            Q_EMIT conversationChanged();
            updateCanSend();
        });
    }
    // Also reached when the service is null, since the placeholder and canSend depend on it too.
    Q_EMIT conversationChanged();
    updateCanSend();
}

void ChatViewerInputBarState::setText(const QString& text) {
    if (assignIfChanged(this, m_text, text, &ChatViewerInputBarState::textChanged))
        updateCanSend();
}

QString ChatViewerInputBarState::placeholderText() const {
    const AgentSession* session = activeSessionOf(m_service);
    return session ? u"Message "_s + session->agent().displayName + u"\u2026"_s
                   : u"Pick a chat to start typing"_s;
}

bool ChatViewerInputBarState::canSend() const {
    return m_canSend;
}

QString ChatViewerInputBarState::prompt() const {
    // Trims only the ends: "  a b \n" gives "a b", and white space alone gives "", which keeps
    // canSend false.
    return activeSessionOf(m_service) ? m_text.trimmed() : QString();
}

void ChatViewerInputBarState::send(const QString& prompt) {
    // Sends the argument and leaves the typed text as it is, so clearing the bar is up to the
    // caller.
    if (m_service && !prompt.isEmpty())
        m_service->send(prompt);
}

void ChatViewerInputBarState::updateCanSend() {
    assignIfChanged(this, m_canSend, !prompt().isEmpty(), &ChatViewerInputBarState::canSendChanged);
}

} // namespace Orv
