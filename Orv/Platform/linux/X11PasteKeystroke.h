// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteKeystroke.h"

struct xcb_connection_t;

namespace Orv {

class KeyboardLayout;
class WindowSystem;

/// The paste keystroke through the XTest extension on Qt's X connection:
/// every modifier key the server reports held is released first, so Shift
/// or Alt left down from the hot key cannot turn the paste into another
/// shortcut; then the modifiers of the keys (the first key of the Control
/// and of the Shift modifier) and the key itself are pressed and released.
/// The target is the managed window holding the keyboard, its keys chosen
/// by its WM_CLASS. Main thread only; create it after the QGuiApplication.
class X11PasteKeystroke final : public PasteKeystroke {
public:
    /// Finds the keys' keycodes through `layout` and the window with the
    /// keyboard through `windows`; both must outlive this object.
    X11PasteKeystroke(const KeyboardLayout& layout, const WindowSystem& windows);

    std::optional<PasteTarget> pasteTarget() override;
    void postPasteKeystroke(PasteTarget::Keys keys) override;
    /// Presses BackSpace (the key at its place on a US keyboard) as asked,
    /// without releasing any modifier first: the user's own keys stay as
    /// they are.
    void postBackspaces(int count) override;

private:
    const KeyboardLayout& m_layout;
    const WindowSystem& m_windows;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace Orv
