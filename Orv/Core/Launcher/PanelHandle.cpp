// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PanelHandle.h"

#include "Core/Launcher/LauncherMode.h"

#include <utility>

namespace Orv {

// Calls are forwarded through one `Attachment` that copies share by pointer, and each call looks
// the panel up afresh.
PanelHandle::PanelHandle()
    : m_attachment(std::make_shared<Attachment>()) {}

// Assigns into the shared object instead of replacing the pointer, so copies taken before this
// call reach the panel too.
void PanelHandle::attach(const QObject& panel, Calls calls) {
    *m_attachment = Attachment{&panel, std::move(calls)};
}

const PanelHandle::Calls* PanelHandle::calls() const {
    // The QPointer turns null when the panel is destroyed, so the stored functions are not called
    // after that.
    return m_attachment->panel ? &m_attachment->calls : nullptr;
}

void PanelHandle::hide() const {
    if (const Calls* panel = calls())
        panel->hide();
}

bool PanelHandle::keyboardIsBack() const {
    const Calls* panel = calls();
    return !panel || panel->keyboardIsBack();
}

void PanelHandle::show(quint32 eventTime) const {
    if (const Calls* panel = calls())
        panel->show(eventTime);
}

void PanelHandle::showMode(const LauncherMode& mode, quint32 eventTime) const {
    if (const Calls* panel = calls())
        panel->showMode(mode, eventTime);
}

} // namespace Orv
