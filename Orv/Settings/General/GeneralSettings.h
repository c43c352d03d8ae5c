// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/General/LoginItemSwitch.h"
#include "Settings/SettingsServices.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class LoginItemService;
class SettingsStore;

/// The General pane's face: the onboarding state and "Re-run", the login
/// item's switch and its failure line, "Reset" of the panel position, the
/// theme swatches and the version line.
///
/// The switch always shows the login item's state read back after a call,
/// never the state asked for; `refreshLogin` reads it again and empties the
/// failure line (a pane is made). A theme is written through
/// `SettingsStore::updateRecord`, so pressing the selected one writes
/// nothing. Main thread only.
class GeneralSettings final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings context's")

    /// Whether onboarding was finished or skipped.
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY recordChanged)
    /// The stored theme id (it may name no theme).
    Q_PROPERTY(QString themeID READ themeID NOTIFY recordChanged)
    /// The themes in catalogue order: maps of `id`, `name` and `swatch` (a colour).
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    /// What the "Open at login" switch shows.
    Q_PROPERTY(bool loginEnabled READ loginEnabled NOTIFY loginChanged)
    /// "Could not update login item: " and the reason; empty for none.
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginChanged)
    /// The version line ("0.1.0 (212)" …).
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    /// A face over `store` and `loginItem` (none: always off), which must
    /// outlive it, with the application's hooks and this build's version line.
    GeneralSettings(SettingsStore& store, LoginItemService* loginItem, SettingsCallbacks callbacks,
                    QString versionLine, QObject* parent = nullptr);

    bool onboardingCompleted() const;
    QString themeID() const;
    QVariantList themes() const;
    bool loginEnabled() const { return m_login.isOn(); }
    QString loginError() const { return m_loginError; }
    QString versionLine() const { return m_versionLine; }

    /// Reads the login item's state again and empties the failure line.
    Q_INVOKABLE void refreshLogin();
    /// The user flipped the switch to `on`: empties the failure line, asks
    /// the login item, reads its state back, and sets the line on a failure.
    Q_INVOKABLE void setOpenAtLogin(bool on);
    /// Stores `id` as the launcher's theme (nothing when it is stored already).
    Q_INVOKABLE void selectTheme(const QString& id);
    /// "Re-run": shows onboarding again; its flag stays.
    Q_INVOKABLE void reRunOnboarding();
    /// "Reset": forgets the launcher's remembered positions.
    Q_INVOKABLE void resetLauncherPosition();

Q_SIGNALS:
    void recordChanged();
    void loginChanged();

private:
    SettingsStore& m_store;
    LoginItemSwitch m_login;
    SettingsCallbacks m_callbacks;
    QString m_versionLine;
    QString m_loginError;
};

} // namespace Orv
