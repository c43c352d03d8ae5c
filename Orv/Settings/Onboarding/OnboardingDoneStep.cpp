// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingDoneStep.h"

#include "Core/Settings/SettingsStore.h"
#include "Settings/Hotkeys/HotkeyRows.h"

namespace Orv {

// Backs the last onboarding step: showing it and flipping its switch both set the prompted mark
// and end in one loginChanged, which updates the switch and the error line together.
OnboardingDoneStep::OnboardingDoneStep(SettingsStore& store, const SettingsCallbacks& callbacks,
                                       LoginItemService* loginItem, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_hotkeyRows(HotkeyRows::onboarding(store, callbacks, this))
    , m_login(loginItem) {}

void OnboardingDoneStep::appear() {
    m_hotkeyRows->clearNotes();
    m_loginError.clear();
    m_login.refresh();
    markPrompted();
    Q_EMIT loginChanged();
}

void OnboardingDoneStep::setOpenAtLogin(bool on) {
    m_loginError.clear();
    markPrompted();
    // A result that tests true means the call failed; the error was cleared above, so success
    // leaves the line empty.
    if (m_login.set(on))
        m_loginError = loginFailure;
    Q_EMIT loginChanged();
}

void OnboardingDoneStep::markPrompted() {
    m_store.updateRecord([](SettingsRecord& record) { record.launchAtLoginPrompted = true; });
}

} // namespace Orv
