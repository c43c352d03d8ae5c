// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ModeChrome.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace Orv {

class AgentProvider;

/// What the agent modes add to the launcher panel, registered for the agent
/// provider's modes: the prompt's caret, which each conversation tab keeps
/// with its draft; the arrows, which move in the list while the history
/// shows; the conversation tab bar (`ConversationTabBar`), shown while the
/// provider shows its tabs; and the prompt's accessibility identifier,
/// "orv.agentInput".
///
/// Owned by `AgentProvider`. `caretLocation` and `caretRestoreLocation`
/// notify only a change, `caretRestoreToken` every request;
/// `listNavigation` and `showsBar` notify when the provider's view state or
/// tab bar change. Main thread only.
class AgentModeChrome final : public ModeChrome {
    Q_OBJECT
    /// The agent provider, for the tab bar's model.
    Q_PROPERTY(QObject* provider READ providerObject CONSTANT)

public:
    /// The chrome of `provider`'s modes; `provider` owns it.
    explicit AgentModeChrome(AgentProvider& provider);
    ~AgentModeChrome() override;

    int caretLocation() const override { return m_caretLocation; }
    void setCaretLocation(int location) override;
    int caretRestoreLocation() const override { return m_caretRestoreLocation; }
    int caretRestoreToken() const override { return m_caretRestoreToken; }
    /// Whether the provider shows the history.
    bool listNavigation() const override;
    /// The provider's `showsConversationTabs`.
    bool showsBar() const override;
    /// `ConversationTabBar` of `Orv.AgentMode`.
    QUrl barSource() const override;
    /// "orv.agentInput".
    QString promptName() const override;

    /// Asks the prompt to move its caret to `location`, which becomes the
    /// caret's location at once; the token changes every time, so asking
    /// twice for one place moves the caret twice.
    void requestCaretRestore(int location);

private:
    QObject* providerObject() const;

    AgentProvider& m_provider;
    int m_caretLocation = 0;
    int m_caretRestoreLocation = 0;
    int m_caretRestoreToken = 0;
};

} // namespace Orv
