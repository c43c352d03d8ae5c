// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace Orv::Testing {

/// A D-Bus session bus of a test's own: a `dbus-daemon` started on
/// construction and stopped, with every connection made through it, on
/// destruction. Fake services register on one connection and the code under
/// test talks to them on another. The bus starts services on demand only from
/// the folders a test names, so nothing installed on the machine can answer in
/// a fake's place. Main thread.
class PrivateSessionBus {
public:
    /// Starts the daemon and waits until it tells its address. Services
    /// described in `serviceFolders` (".service" files) can be started on
    /// demand; by default none can.
    explicit PrivateSessionBus(const QStringList& serviceFolders = {});
    /// Closes every connection made through `connect`, then stops the daemon.
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    /// Whether the daemon started and told its address.
    bool isValid() const { return !m_address.isEmpty(); }

    /// A new connection to the bus, registered under a unique name.
    QDBusConnection connect();

private:
    QTemporaryDir m_configFolder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};

} // namespace Orv::Testing
