// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ConversationServices;

/// The copy button's state of one code block: `copyCode()` puts `code` on
/// the clipboard and shows `copied` for 1.6 s. The clipboard and clock come
/// from the engine's `ConversationServices`. Main thread.
class CodeBlockCopier : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The code Copy writes, exactly.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    /// True from a press until 1.6 s after it.
    Q_PROPERTY(bool copied READ isCopied NOTIFY copiedChanged)

public:
    /// How long `copied` stays true after a press.
    static constexpr std::chrono::milliseconds copiedDuration{1600};

    /// A copier with no code and `copied` false.
    explicit CodeBlockCopier(QObject* parent = nullptr);
    /// Drops the resets still scheduled.
    ~CodeBlockCopier() override;

    QString code() const { return m_code; }    ///< See the property.
    void setCode(const QString& code);         ///< See the property.
    bool isCopied() const { return m_copied; } ///< See the property.

    /// Empties the clipboard, writes `code` to it as plain text and sets
    /// `copied`. Each press schedules its own reset 1.6 s later; an earlier
    /// one is left as it is. Does nothing without the engine's services.
    Q_INVOKABLE void copyCode();

Q_SIGNALS:
    /// `code` changed.
    void codeChanged();
    /// `copied` changed.
    void copiedChanged();

private:
    void setCopied(bool copied);

    QString m_code;
    bool m_copied = false;
    QPointer<ConversationServices> m_services;
    QList<Clock::TimerId> m_resets;
};

} // namespace Orv
