// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/ConversationTab.h"

namespace Orv {

ConversationTab::ConversationTab(std::unique_ptr<AgentSession> session, QObject* parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_session(session.release()) {
    m_session->setParent(this);
}

} // namespace Orv
