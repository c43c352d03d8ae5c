// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentSession.h"

#include <QObject>
#include <QUuid>

#include <memory>

namespace Orv {

/// One conversation tab of an agent mode: the conversation it shows and
/// talks to. Owns its session. Main thread only.
class ConversationTab : public QObject {
    Q_OBJECT
    /// This tab's identity, fresh for every tab.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    /// The conversation.
    Q_PROPERTY(Orv::AgentSession* session READ session CONSTANT)

public:
    /// A tab over `session`, which it takes over.
    explicit ConversationTab(std::unique_ptr<AgentSession> session, QObject* parent = nullptr);

    /// This tab's identity.
    QUuid id() const { return m_id; }
    /// The conversation; never null.
    AgentSession* session() const { return m_session; }

private:
    const QUuid m_id;
    AgentSession* m_session;
};

} // namespace Orv
