// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/PortalColorSchemePreference.h"

#include "Platform/linux/GSettingsTool.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace Orv {

namespace {

// Finds the desktop's colour scheme preference and publishes it as it changes. The constructor
// subscribes to the portal and sends a read without waiting; `settingChanged` and
// `initialReadFinished` turn what comes back into a scheme through `schemeFromSetting`. If the
// read fails, `readWrittenSetting` asks `gsettings` instead. `m_changeSeen` and `m_portalAnswers`
// settle which source counts when several could.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The setting is a uint32: 0 no preference, 1 prefer dark, 2 prefer light.
// `Read` wraps it in one more variant than `SettingChanged` does, so unwrap
// every level there is.
std::optional<ColorScheme> schemeFromSetting(QVariant value) {
    // A uint 1 inside two variants takes two rounds and gives Dark; a bare uint 1 takes none and
    // gives the same.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType() != QMetaType::fromType<uint>() &&
        value.metaType() != QMetaType::fromType<int>())
        return std::nullopt;
    switch (value.toLongLong()) {
    case 1:
        return ColorScheme::Dark;
    case 2:
        return ColorScheme::Light;
    // 0 and unknown values alike mean no preference.
    default:
        return std::nullopt;
    }
}

} // namespace

PortalColorSchemePreference::PortalColorSchemePreference(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    // Subscribe before reading, so no change can fall between the two.
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                  this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &PortalColorSchemePreference::initialReadFinished);
}

void PortalColorSchemePreference::settingChanged(const QString& group, const QString& key,
                                                 const QDBusVariant& value) {
    // The portal announces changes of all its settings through this one signal.
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    // Set even when the new value is no preference, since that too is newer than a pending read.
    m_changeSeen = true;
    publish(schemeFromSetting(value.variant()));
}

void PortalColorSchemePreference::initialReadFinished(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    // A change announced meanwhile is newer than this answer; no portal or no
    // such key simply means no preference.
    if (m_changeSeen)
        return;
    if (reply.isError()) {
        readWrittenSetting(this);
        return;
    }
    // From here on `noteWrittenScheme` publishes nothing, so a scheme Orv writes is not announced
    // a second time beside the portal's own signal.
    m_portalAnswers = true;
    publish(schemeFromSetting(reply.value().variant()));
}

void PortalColorSchemePreference::noteWrittenScheme(std::optional<ColorScheme> scheme) {
    if (!m_portalAnswers)
        publish(scheme);
}

// Static, with a QPointer in place of `this`, because the object may be destroyed while
// `gsettings` runs.
QCoro::Task<>
PortalColorSchemePreference::readWrittenSetting(QPointer<PortalColorSchemePreference> self) {
    QCoro::Task<std::optional<QString>> reading =
        GSettingsTool().get(QStringLiteral("org.gnome.desktop.interface"), colorSchemeKey);
    const std::optional<QString> value = co_await reading;
    // A portal change that came during the wait wins over the written setting.
    if (!self || self->m_changeSeen || !value)
        co_return;
    self->publish(colorSchemeFromGSettings(*value));
}

} // namespace Orv
