// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/ClaudeLoginService.h"

#include "Agents/ClaudeFolders.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Platform/CredentialProbe.h"

#include <QFileInfo>

namespace Orv {

using namespace Qt::StringLiterals;

ClaudeLoginService::ClaudeLoginService(std::unique_ptr<CredentialProbe> probe,
                                       AgentToolLocation location, QObject* parent)
    : QObject(parent)
    , m_probe(std::move(probe))
    , m_location(std::move(location)) {
    refresh();
}

ClaudeLoginService::~ClaudeLoginService() = default;

void ClaudeLoginService::refresh() {
    std::optional<QString> path = m_location.resolve();
    const bool installed = path.has_value();
    assignIfChanged(this, m_resolvedBinaryPath, std::move(path),
                    &ClaudeLoginService::resolvedBinaryPathChanged);
    State state = State::NotInstalled;
    if (installed) {
        state = hasSecretStoreCredentials() || hasCredentialsFile() ? State::LoggedIn
                                                                    : State::LoggedOut;
    }
    assignIfChanged(this, m_state, state, &ClaudeLoginService::stateChanged);
}

bool ClaudeLoginService::hasSecretStoreCredentials() {
    return m_probe->hasItem(u"Claude Code-credentials"_s);
}

bool ClaudeLoginService::hasCredentialsFile() {
    // Existence only: the file holds the login's secret and is never opened.
    return QFileInfo::exists(ClaudeFolders::credentialsFile());
}

} // namespace Orv
