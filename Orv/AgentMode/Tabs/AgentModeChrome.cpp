// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/AgentModeChrome.h"

#include "AgentMode/AgentProvider.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Translates the agent provider's state into what the launcher panel asks of a mode, and keeps the
// prompt's caret. List navigation and bar visibility are read from the provider on each call, so
// its signals are simply passed on as this object's own. The caret values are stored here and
// announced through the base class's signals.
AgentModeChrome::AgentModeChrome(AgentProvider& provider)
    : m_provider(provider) {
    connect(&provider, &AgentProvider::viewStateChanged, this,
            &AgentModeChrome::listNavigationChanged);
    connect(&provider, &AgentProvider::showsConversationTabsChanged, this,
            &AgentModeChrome::showsBarChanged);
}

AgentModeChrome::~AgentModeChrome() = default;

void AgentModeChrome::setCaretLocation(int location) {
    assignIfChanged<ModeChrome>(this, m_caretLocation, location, &ModeChrome::caretLocationChanged);
}

bool AgentModeChrome::listNavigation() const {
    return m_provider.viewState() == AgentProvider::ViewState::History;
}

bool AgentModeChrome::showsBar() const {
    return m_provider.showsConversationTabs();
}

QUrl AgentModeChrome::barSource() const {
    return QUrl(u"qrc:/qt/qml/Orv/AgentMode/ConversationTabBar.qml"_s);
}

QString AgentModeChrome::promptName() const {
    return u"orv.agentInput"_s;
}

void AgentModeChrome::requestCaretRestore(int location) {
    setCaretLocation(location);
    assignIfChanged<ModeChrome>(this, m_caretRestoreLocation, location,
                                &ModeChrome::caretRestoreLocationChanged);
    // Raised after both locations are set, so a listener to the token already reads the new place.
    // Asking for 5 twice leaves the locations unchanged but still raises the token by 2.
    ++m_caretRestoreToken;
    Q_EMIT caretRestoreTokenChanged();
}

QObject* AgentModeChrome::providerObject() const {
    return &m_provider;
}

} // namespace Orv
