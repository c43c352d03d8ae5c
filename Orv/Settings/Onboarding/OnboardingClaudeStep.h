// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ApplicationLauncher;
class ClaudeLoginService;
class Clipboard;
class UserEventTime;

/// What the onboarding's `claude` step shows and does: the login state of
/// the `claude` tool as the status row reads it, a re-check, the tool's
/// set-up page opened in the browser, and a command put on the clipboard.
/// The commands are texts to copy, never run. Main thread only.
class OnboardingClaudeStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding window")

    /// "notInstalled", "loggedOut" or "loggedIn".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    /// The status row's symbol, tint ("red", "orange", "green") and text.
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    Q_PROPERTY(QString statusTint READ statusTint NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    /// The `claude` executable the last check found, as plain text; empty
    /// when none was.
    Q_PROPERTY(QString resolvedBinaryPath READ resolvedBinaryPath NOTIFY changed)

public:
    /// The tool's set-up documentation page.
    static constexpr QLatin1String installDocsURL{
        "https://docs.anthropic.com/en/docs/claude-code/setup"};

    /// A step over `login`, copying to `clipboard` and opening pages through
    /// `launcher` for the user's action at `eventTime`'s last time; all must
    /// outlive it.
    OnboardingClaudeStep(ClaudeLoginService& login, Clipboard& clipboard,
                         ApplicationLauncher& launcher, const UserEventTime& eventTime,
                         QObject* parent = nullptr);

    QString state() const;              ///< See the property.
    QString statusSymbol() const;       ///< See the property.
    QString statusTint() const;         ///< See the property.
    QString statusText() const;         ///< See the property.
    QString resolvedBinaryPath() const; ///< See the property.

    /// Looks for the tool and its login again (the step appearing,
    /// "Re-check").
    Q_INVOKABLE void recheck();
    /// Opens `installDocsURL` in the browser; when nothing opens it, logs
    /// "orv: could not open " and the address.
    Q_INVOKABLE void openInstallDocs();
    /// Puts `command` on the clipboard as plain text, replacing what it held.
    Q_INVOKABLE void copy(const QString& command);

Q_SIGNALS:
    /// The login state or the path changed.
    void changed();

private:
    ClaudeLoginService& m_login;
    Clipboard& m_clipboard;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
