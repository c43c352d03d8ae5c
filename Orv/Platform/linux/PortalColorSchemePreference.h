// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ColorSchemePreference.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace Orv {

/// Reads the "color-scheme" key of the "org.freedesktop.appearance" namespace
/// from the desktop portal's Settings interface and follows its
/// SettingChanged signal. The first answer arrives asynchronously. Without a
/// portal (a plain window manager) it reads the setting Orv writes instead,
/// GNOME's `org.gnome.desktop.interface color-scheme` through `gsettings`,
/// and publishes each scheme Orv writes there; without either there is no
/// preference. Main thread only.
class PortalColorSchemePreference final : public QObject, public ColorSchemePreference {
    Q_OBJECT

public:
    /// Asks the portal on `bus`, the session bus unless a test gives another.
    explicit PortalColorSchemePreference(QDBusConnection bus = QDBusConnection::sessionBus(),
                                         QObject* parent = nullptr);

    void noteWrittenScheme(std::optional<ColorScheme> scheme) override;

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void initialReadFinished(QDBusPendingCallWatcher* watcher);

    static QCoro::Task<> readWrittenSetting(QPointer<PortalColorSchemePreference> self);

    QDBusConnection m_bus;
    bool m_changeSeen = false;
    // The portal answered the first read: it publishes every change itself.
    bool m_portalAnswers = false;
};

} // namespace Orv
