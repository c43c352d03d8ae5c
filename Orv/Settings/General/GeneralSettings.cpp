// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/General/GeneralSettings.h"

#include "Core/Settings/LauncherTheme.h"
#include "Core/Settings/SettingsStore.h"

#include <QColor>
#include <QVariantMap>

#include <utility>

namespace Orv {

// Feeds a QML settings pane from two sources. The onboarding flag and theme id are read from the
// store's current record at each call, so a theme written through updateRecord reaches the pane by
// the store's recordChanged. The login switch's state and failure text are kept here and announced
// by loginChanged. Re-running onboarding and resetting the position are passed on to optional
// hooks, and an unset hook makes the call do nothing.
GeneralSettings::GeneralSettings(SettingsStore& store, LoginItemService* loginItem,
                                 SettingsCallbacks callbacks, QString versionLine, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_login(loginItem)
    , m_callbacks(std::move(callbacks))
    , m_versionLine(std::move(versionLine)) {
    connect(&m_store, &SettingsStore::recordChanged, this, &GeneralSettings::recordChanged);
}

bool GeneralSettings::onboardingCompleted() const {
    return m_store.record().onboardingCompleted;
}

QString GeneralSettings::themeID() const {
    return m_store.record().launcherThemeID;
}

QVariantList GeneralSettings::themes() const {
    QVariantList list;
    for (const LauncherTheme& theme : LauncherTheme::all()) {
        const ThemeColor& swatch = theme.swatch;
        // QML reads these maps by key, so a delegate depends on the exact spellings id, name and
        // swatch.
        list.append(QVariantMap{
            {QStringLiteral("id"), theme.id},
            {QStringLiteral("name"), theme.name},
            {QStringLiteral("swatch"), QColor::fromRgbF(float(swatch.red), float(swatch.green),
                                                        float(swatch.blue), float(swatch.alpha))},
        });
    }
    return list;
}

void GeneralSettings::refreshLogin() {
    m_loginError.clear();
    m_login.refresh();
    Q_EMIT loginChanged();
}

void GeneralSettings::setOpenAtLogin(bool on) {
    // An earlier failure is dropped first, so a successful attempt leaves the line empty.
    m_loginError.clear();
    if (const auto failure = m_login.set(on))
        m_loginError = u"Could not update login item: " + *failure;
    // Sent on failure too: the view must then reread both the switch and the reason.
    Q_EMIT loginChanged();
}

void GeneralSettings::selectTheme(const QString& id) {
    m_store.updateRecord([&](SettingsRecord& record) { record.launcherThemeID = id; });
}

void GeneralSettings::reRunOnboarding() {
    if (m_callbacks.onReRunOnboarding)
        m_callbacks.onReRunOnboarding();
}

void GeneralSettings::resetLauncherPosition() {
    if (m_callbacks.onResetLauncherPosition)
        m_callbacks.onResetLauncherPosition();
}

} // namespace Orv
