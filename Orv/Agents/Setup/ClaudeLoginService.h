// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Setup/AgentToolLocation.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace Orv {

class CredentialProbe;

/// Whether the `claude` tool is installed and logged in, as onboarding and
/// the settings show it. It looks only whether the tool's login exists: an
/// item of the service "Claude Code-credentials" in the secret store, or the
/// file "~/.claude/.credentials.json". Nothing is read, unlocked or logged.
///
/// Created once at start-up, it looks only when first read (the look may wait
/// on the secret store, which the start of the program need not), so the
/// first state anyone reads is a real one. `refresh` looks again. Both
/// properties notify only when their value changes. Main thread only.
class ClaudeLoginService : public QObject {
    Q_OBJECT
    /// What the last refresh found.
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    /// The path of the `claude` executable the last refresh found; empty when
    /// there was none.
    Q_PROPERTY(
        QString resolvedBinaryPath READ resolvedBinaryPathText NOTIFY resolvedBinaryPathChanged)

public:
    /// What a refresh finds, from least to most ready.
    enum class State {
        NotInstalled, ///< No `claude` executable was found.
        LoggedOut,    ///< The executable was found, but no login.
        LoggedIn,     ///< The executable and a login were both found.
    };
    Q_ENUM(State)

    /// Will look for the tool where `location` says (the real install
    /// locations unless a test roots them elsewhere) and for its login in
    /// `probe`'s secret store.
    explicit ClaudeLoginService(std::unique_ptr<CredentialProbe> probe,
                                AgentToolLocation location = AgentToolLocation::claude(),
                                QObject* parent = nullptr);
    ~ClaudeLoginService() override;

    /// What the last refresh found.
    State state() const;
    /// The `claude` executable the last refresh found; none when it found none.
    const std::optional<QString>& resolvedBinaryPath() const;
    /// `resolvedBinaryPath`, empty for none (a found path is never empty).
    QString resolvedBinaryPathText() const { return resolvedBinaryPath().value_or(QString()); }

    /// Looks for the executable and, when it is there, for a login: the
    /// secret store first, the credentials file only when the store has none.
    /// Blocks briefly (the secret store answers within a short timeout).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    /// `state` changed.
    void stateChanged();
    /// `resolvedBinaryPath` changed.
    void resolvedBinaryPathChanged();

private:
    struct Found {
        State state;
        std::optional<QString> binaryPath;
    };
    Found look() const;
    /// The first look, unless one was taken: nobody read a value before it,
    /// so it notifies nothing.
    void lookOnce() const;
    bool hasSecretStoreCredentials() const;
    static bool hasCredentialsFile();

    std::unique_ptr<CredentialProbe> m_probe;
    AgentToolLocation m_location;
    // Set by the first read, which may come through a const accessor.
    mutable bool m_looked = false;
    mutable State m_state = State::LoggedOut;
    mutable std::optional<QString> m_resolvedBinaryPath;
};

} // namespace Orv
