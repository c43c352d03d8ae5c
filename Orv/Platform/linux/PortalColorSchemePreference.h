// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ColorSchemePreference.h"

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace Orv {

/// Reads the "color-scheme" key of the "org.freedesktop.appearance" namespace
/// from the desktop portal's Settings interface and follows its
/// SettingChanged signal. The first answer arrives asynchronously; without a
/// portal, or without the key, there is no preference. Main thread only.
class PortalColorSchemePreference final : public QObject, public ColorSchemePreference {
    Q_OBJECT

public:
    /// Asks the portal on `bus`, the session bus unless a test gives another.
    explicit PortalColorSchemePreference(QDBusConnection bus = QDBusConnection::sessionBus(),
                                         QObject* parent = nullptr);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void initialReadFinished(QDBusPendingCallWatcher* watcher);

    QDBusConnection m_bus;
    bool m_changeSeen = false;
};

} // namespace Orv
