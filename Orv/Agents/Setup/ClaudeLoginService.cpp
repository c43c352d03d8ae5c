// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/ClaudeLoginService.h"

#include "Agents/ClaudeFolders.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Platform/CredentialProbe.h"

#include <QFileInfo>

namespace Orv {

using namespace Qt::StringLiterals;

// Works out whether the `claude` tool is installed and logged in, and caches the state together
// with the executable's path. Construction looks at nothing: the first getter call triggers the
// look, and later calls return the cached pair until `refresh` looks again and updates both.
ClaudeLoginService::ClaudeLoginService(std::unique_ptr<CredentialProbe> probe,
                                       AgentToolLocation location, QObject* parent)
    : QObject(parent)
    , m_probe(std::move(probe))
    , m_location(std::move(location)) {}

ClaudeLoginService::~ClaudeLoginService() = default;

ClaudeLoginService::State ClaudeLoginService::state() const {
    lookOnce();
    return m_state;
}

const std::optional<QString>& ClaudeLoginService::resolvedBinaryPath() const {
    lookOnce();
    return m_resolvedBinaryPath;
}

ClaudeLoginService::Found ClaudeLoginService::look() const {
    Found found{State::NotInstalled, m_location.resolve()};
    // Credentials are checked only once an executable is found, and the file only when the secret
    // store has no item.
    if (found.binaryPath) {
        found.state = hasSecretStoreCredentials() || hasCredentialsFile() ? State::LoggedIn
                                                                          : State::LoggedOut;
    }
    return found;
}

void ClaudeLoginService::lookOnce() const {
    if (m_looked)
        return;
    m_looked = true;
    Found found = look();
    m_state = found.state;
    m_resolvedBinaryPath = std::move(found.binaryPath);
}

void ClaudeLoginService::refresh() {
    // Set first, so a getter called from a change handler reads the members instead of looking
    // again.
    m_looked = true;
    Found found = look();
    // The path is updated before the state, so code reacting to `stateChanged` already sees the
    // matching path.
    assignIfChanged(this, m_resolvedBinaryPath, std::move(found.binaryPath),
                    &ClaudeLoginService::resolvedBinaryPathChanged);
    assignIfChanged(this, m_state, found.state, &ClaudeLoginService::stateChanged);
}

bool ClaudeLoginService::hasSecretStoreCredentials() const {
    return m_probe->hasItem(u"Claude Code-credentials"_s);
}

bool ClaudeLoginService::hasCredentialsFile() {
    // Existence only: the file holds the login's secret and is never opened.
    return QFileInfo::exists(ClaudeFolders::credentialsFile());
}

} // namespace Orv
