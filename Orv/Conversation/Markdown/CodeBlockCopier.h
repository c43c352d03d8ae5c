// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ConversationServices;

/// The state of a copy button: `copyCode()` puts `code` on the clipboard, or
/// `copyText()` a text the button computed at the click, and `copied` shows
/// for `duration` (1.6 s for a code block, 1.5 s for a copy chip). The
/// clipboard and clock come from the engine's `ConversationServices`. Main
/// thread.
class CodeBlockCopier : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The code Copy writes, exactly.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    /// True from a press until `duration` after it.
    Q_PROPERTY(bool copied READ isCopied NOTIFY copiedChanged)
    /// How long `copied` stays true after a press, in milliseconds; a change
    /// applies to later presses.
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    /// How long `copied` stays true after a press, unless `duration` is set.
    static constexpr std::chrono::milliseconds copiedDuration{1600};

    /// A copier with no code and `copied` false.
    explicit CodeBlockCopier(QObject* parent = nullptr);
    /// Drops the resets still scheduled.
    ~CodeBlockCopier() override;

    QString code() const { return m_code; }                  ///< See the property.
    void setCode(const QString& code);                       ///< See the property.
    bool isCopied() const { return m_copied; }               ///< See the property.
    int duration() const { return int(m_duration.count()); } ///< See the property.
    void setDuration(int milliseconds);                      ///< See the property.

    /// Empties the clipboard, writes `code` to it as plain text and sets
    /// `copied`. Each press schedules its own reset `duration` later; an
    /// earlier one is left as it is. Does nothing without the engine's
    /// services.
    Q_INVOKABLE void copyCode();
    /// As `copyCode()` with `text`, except that an empty `text` writes
    /// nothing and leaves `copied` as it is. True when it wrote.
    Q_INVOKABLE bool copyText(const QString& text);

Q_SIGNALS:
    /// `code` changed.
    void codeChanged();
    /// `copied` changed.
    void copiedChanged();
    /// `duration` changed.
    void durationChanged();

private:
    void setCopied(bool copied);
    bool write(const QString& text);

    QString m_code;
    bool m_copied = false;
    std::chrono::milliseconds m_duration = copiedDuration;
    QPointer<ConversationServices> m_services;
    QList<Clock::TimerId> m_resets;
};

} // namespace Orv
