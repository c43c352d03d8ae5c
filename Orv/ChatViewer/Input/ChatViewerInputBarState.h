// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ChatWorkspaceService;

/// What the chat viewer's input bar reads and does: its placeholder, whether
/// its text can be sent to the open conversation, and the sending. Follows
/// the workspace's open conversation at once. Main thread.
class ChatViewerInputBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ChatViewer/Workspace/ChatWorkspaceService.h")
    /// The window's service; set once.
    Q_PROPERTY(Orv::ChatWorkspaceService* service READ service WRITE setService NOTIFY
                   serviceChanged REQUIRED)
    /// The bar's text as typed.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// "Message NAME…" with a conversation open, else "Pick a chat to start
    /// typing".
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY conversationChanged)
    /// Whether a conversation is open and the text holds more than white
    /// space.
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)

public:
    explicit ChatViewerInputBarState(QObject* parent = nullptr);
    ~ChatViewerInputBarState() override;

    ChatWorkspaceService* service() const { return m_service; }
    void setService(ChatWorkspaceService* service);
    const QString& text() const { return m_text; }
    void setText(const QString& text);

    QString placeholderText() const;
    bool canSend() const;

    /// The text to send: the typed text without white space and line breaks
    /// at either end; "" when nothing can be sent.
    Q_INVOKABLE QString prompt() const;
    /// Sends `prompt` (from `prompt()`) to the open conversation.
    Q_INVOKABLE void send(const QString& prompt);

Q_SIGNALS:
    void serviceChanged();
    void textChanged();
    void conversationChanged();
    void canSendChanged();

private:
    void updateCanSend();

    QPointer<ChatWorkspaceService> m_service;
    QString m_text;
    bool m_canSend = false;
};

} // namespace Orv
