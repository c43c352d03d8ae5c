// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Wifi.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <optional>

class QDBusObjectPath;
class QDBusServiceWatcher;

namespace Orv {

/// The Wi-Fi as NetworkManager reports it over D-Bus: the radio is its
/// "WirelessEnabled" switch, the device is its first device of the Wi-Fi
/// type, and the network is the SSID of that device's active access point.
///
/// The state is read in the background when this object is made and again
/// whenever NetworkManager announces a property change, a device coming or
/// going, or NetworkManager itself starting or stopping; every call has a
/// short timeout. `state` answers from that cache, so no caller ever waits
/// on D-Bus. Without NetworkManager, or before its first answer, there is no
/// Wi-Fi device; without it (or without the bus) the Wi-Fi is not
/// `controllable`. A read that fails otherwise (a call timed out under a flood
/// of changes, a "WirelessEnabled" that is no boolean) changes nothing: the
/// last state read stays. An SSID is cut to its 32-byte limit. Main thread
/// only.
class NetworkManagerWifi final : public QObject, public Wifi {
    Q_OBJECT

public:
    /// How long one D-Bus call may take before it counts as failed.
    static constexpr int callTimeoutMs = 1000;
    /// The longest SSID, in bytes.
    static constexpr qsizetype maxSsidBytes = 32;

    /// Talks to NetworkManager on `bus` (the system bus, or a test's own).
    explicit NetworkManagerWifi(QDBusConnection bus, QObject* parent = nullptr);

    State state() const override { return m_state; }
    /// Writes "WirelessEnabled"; false when the write failed (polkit
    /// refused it, NetworkManager is not there or did not answer in time).
    QCoro::Task<bool> setEnabled(bool enabled) override;
    /// Starts the desktop's Wi-Fi settings program (see `wifiSettingsProgram`).
    void openSettings() override;

Q_SIGNALS:
    /// `state` changed.
    void stateChanged();

private Q_SLOTS:
    void somethingChanged();

private:
    /// One property as read: its value, none when the read failed;
    /// `serviceMissing` when NetworkManager is not on the bus.
    struct PropertyReply {
        std::optional<QVariant> value;
        bool serviceMissing = false;
    };

    QCoro::Task<> refresh();
    /// The state; none when a read failed and NetworkManager is there.
    QCoro::Task<std::optional<State>> readState();
    QCoro::Task<PropertyReply> readProperty(QString path, QString interface, QString name);
    void publish(const State& state);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    State m_state;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

} // namespace Orv
