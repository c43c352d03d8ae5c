// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/AgentSession.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <memory>

namespace Orv {

/// One conversation tab of an agent mode: the conversation it shows and
/// talks to, and the unsent prompt (with its caret) kept while another tab
/// is active. Owns its session. Main thread only.
class ConversationTab : public QObject {
    Q_OBJECT
    /// This tab's identity, fresh for every tab.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    /// The conversation.
    Q_PROPERTY(Orv::AgentSession* session READ session CONSTANT)
    /// See `inputDraft()`.
    Q_PROPERTY(QString inputDraft READ inputDraft WRITE setInputDraft NOTIFY inputDraftChanged)
    /// See `caretLocation()`.
    Q_PROPERTY(
        int caretLocation READ caretLocation WRITE setCaretLocation NOTIFY caretLocationChanged)
    /// See `scrollOffset()`.
    Q_PROPERTY(
        double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY scrollOffsetChanged)
    /// See `title()`.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// See `isBlank()`.
    Q_PROPERTY(bool isBlank READ isBlank NOTIFY isBlankChanged)

public:
    /// The label of a tab whose conversation has no prompt yet.
    static constexpr QStringView newChatTitle = u"New chat";

    /// A tab over `session`, which it takes over.
    explicit ConversationTab(std::unique_ptr<AgentSession> session, QObject* parent = nullptr);

    /// This tab's identity.
    QUuid id() const { return m_id; }
    /// The conversation; never null.
    AgentSession* session() const { return m_session; }

    /// The prompt text left in the tab when another tab became active; ""
    /// at first and after a prompt was sent.
    const QString& inputDraft() const { return m_inputDraft; }
    /// See `inputDraft()`; notifies only a change.
    void setInputDraft(const QString& draft);
    /// Where the caret stood in `inputDraft`, in the prompt input's units.
    int caretLocation() const { return m_caretLocation; }
    /// See `caretLocation()`; notifies only a change.
    void setCaretLocation(int location);
    /// Where the conversation was scrolled to; 0 at first.
    double scrollOffset() const { return m_scrollOffset; }
    /// See `scrollOffset()`; notifies only a change.
    void setScrollOffset(double offset);

    /// The tab's label: the first line of the first prompt that is not blank,
    /// trimmed; "New chat" when there is none or that line is blank.
    const QString& title() const { return m_title; }
    /// True while the conversation has no turn and the draft is blank.
    bool isBlank() const;

    /// The label `title()` gives for `runs`.
    static QString titleFor(const QList<AgentRun*>& runs);

    /// Whether the `claude` tool holds this conversation under its id, so a
    /// new runner resumes it: it was read back from its transcript, or a
    /// prompt of it was handed to a running tool. A tool that never started
    /// stored nothing, whatever the turns say.
    bool toolHoldsConversation() const { return m_toolHoldsConversation; }
    /// Records that the tool holds the conversation now.
    void markToolHoldsConversation() { m_toolHoldsConversation = true; }

Q_SIGNALS:
    /// `inputDraft` changed.
    void inputDraftChanged();
    /// `caretLocation` changed.
    void caretLocationChanged();
    /// `scrollOffset` changed.
    void scrollOffsetChanged();
    /// `title` changed.
    void titleChanged();
    /// `isBlank` may have changed.
    void isBlankChanged();

private:
    void followRuns();

    const QUuid m_id;
    AgentSession* m_session;
    QString m_inputDraft;
    int m_caretLocation = 0;
    double m_scrollOffset = 0;
    QString m_title;
    bool m_toolHoldsConversation = false;
};

} // namespace Orv
