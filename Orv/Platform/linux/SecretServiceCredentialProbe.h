// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/CredentialProbe.h"

#include <QDBusConnection>

#include <chrono>

namespace Orv {

/// Looks for an item in the freedesktop Secret Service (GNOME Keyring,
/// KWallet, KeePassXC …) with one `SearchItems` call carrying the attribute
/// `service`. An item counts whether it is unlocked or locked; no session is
/// opened, nothing is unlocked and no secret is asked for. The call does not
/// start a secret service that is not running (no bus activation), and one
/// that does not answer within the timeout counts as no item. Main thread.
class SecretServiceCredentialProbe final : public CredentialProbe {
public:
    /// The longest wait for the service's answer.
    static constexpr std::chrono::milliseconds defaultTimeout{200};

    /// Asks the service on `bus`, the session bus unless a test gives another.
    explicit SecretServiceCredentialProbe(QDBusConnection bus = QDBusConnection::sessionBus(),
                                          std::chrono::milliseconds timeout = defaultTimeout);

    bool hasItem(const QString& service) override;

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout;
};

} // namespace Orv
