// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/General/LoginItemSwitch.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class HotkeyRows;
class LoginItemService;
class SettingsStore;
struct SettingsCallbacks;

/// What the onboarding's last step changes: the launcher and `claude` hot
/// keys (two `HotkeyRows` with the note "Couldn't bind") and whether Orv
/// opens at login. Each change applies as the user makes it. Showing the
/// step, and every flip of the switch, marks `launchAtLoginPrompted`.
/// Main thread only.
class OnboardingDoneStep final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding window")

    /// The two hot-key rows.
    Q_PROPERTY(Orv::HotkeyRows* hotkeyRows READ hotkeyRows CONSTANT)
    /// What the login switch shows: the state read back from the login item.
    Q_PROPERTY(bool loginEnabled READ loginEnabled NOTIFY loginChanged)
    /// "Could not update login item" after a failed flip; empty for none.
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginChanged)

public:
    /// The line under the switch after a failed flip.
    static constexpr QLatin1String loginFailure{"Could not update login item"};

    /// A step over `store` binding through `callbacks`' launcher and
    /// `claude` hooks, with the login item `loginItem` (none: always off);
    /// `store` and `loginItem` must outlive it.
    OnboardingDoneStep(SettingsStore& store, const SettingsCallbacks& callbacks,
                       LoginItemService* loginItem, QObject* parent = nullptr);

    HotkeyRows* hotkeyRows() const { return m_hotkeyRows; } ///< See the property.
    bool loginEnabled() const { return m_login.isOn(); }    ///< See the property.
    QString loginError() const { return m_loginError; }     ///< See the property.

    /// The step came on screen: the notes start empty, the switch reads the
    /// login item afresh, and `launchAtLoginPrompted` is set.
    Q_INVOKABLE void appear();
    /// The switch was flipped to `on`: marks `launchAtLoginPrompted`,
    /// registers or unregisters the login item and shows its state read
    /// back, with the failure line when the call failed.
    Q_INVOKABLE void setOpenAtLogin(bool on);

Q_SIGNALS:
    void loginChanged();

private:
    void markPrompted();

    SettingsStore& m_store;
    HotkeyRows* m_hotkeyRows;
    LoginItemSwitch m_login;
    QString m_loginError;
};

} // namespace Orv
