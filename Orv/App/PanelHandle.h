// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteServices.h"

#include <QPointer>
#include <QtGlobal>

#include <memory>

namespace Orv {

class Clipboard;
class Clock;
struct LauncherMode;
class PanelController;
class PasteKeystroke;

/// The launcher panel as features reach it. The delegate makes it before the
/// features install and attaches the panel once the launch has made it; every
/// call looks the panel up when it is made, so what a feature keeps from
/// before the launch reaches the later panel. Copies share one attachment;
/// a copy outlives the delegate and its panel safely (each call then does
/// nothing). Main thread only.
class PanelHandle {
public:
    PanelHandle();

    /// From now on every copy's calls reach `panel`, for as long as it lives.
    void attach(PanelController& panel);

    /// Hides the panel and resets its search; nothing without a panel.
    void hide() const;
    /// Whether the window the hidden panel gave the keyboard back to has it
    /// now; true without a panel, or when it gave it to none.
    bool keyboardIsBack() const;
    /// Shows the panel in `mode`, raised and with the keyboard; nothing
    /// without a panel.
    void showMode(const LauncherMode& mode, quint32 eventTime) const;

    /// What the commands that paste into the focused application work with:
    /// this handle's hide and keyboard check beside the platform's clipboard,
    /// paste keystroke and clock (each of which must outlive the commands).
    PasteServices pasteServices(Clipboard& clipboard, PasteKeystroke& keystroke,
                                Clock& clock) const;

private:
    std::shared_ptr<QPointer<PanelController>> m_panel;
};

} // namespace Orv
