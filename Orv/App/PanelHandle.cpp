// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/PanelHandle.h"

#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelSurface.h"

namespace Orv {

// Forwards calls to a launcher panel that may not be made yet or may already be gone. All copies
// share one heap-held QPointer, so a single attach reaches every copy, and the pointer turns null
// by itself when the panel is destroyed.
PanelHandle::PanelHandle()
    : m_panel(std::make_shared<QPointer<PanelController>>()) {}

void PanelHandle::attach(PanelController& panel) {
    *m_panel = &panel;
}

void PanelHandle::hide() const {
    if (PanelController* panel = *m_panel)
        panel->hidePanel();
}

bool PanelHandle::keyboardIsBack() const {
    const PanelController* panel = *m_panel;
    return !panel || panel->window().keyboardIsBack();
}

void PanelHandle::showMode(const LauncherMode& mode, quint32 eventTime) const {
    if (PanelController* panel = *m_panel)
        panel->showPanel(mode, eventTime);
}

PasteServices PanelHandle::pasteServices(Clipboard& clipboard, PasteKeystroke& keystroke,
                                         Clock& clock) const {
    // Each callback captures a copy of the handle, not `this`, so it keeps the shared pointer
    // alive after this handle is gone.
    return PasteServices{clipboard, keystroke, clock, [panel = *this] { panel.hide(); },
                         [panel = *this] { return panel.keyboardIsBack(); }};
}

} // namespace Orv
