// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteKeystroke.h"

struct xcb_connection_t;

namespace Orv {

class KeyboardLayout;

/// The paste keystroke through the XTest extension on Qt's X connection:
/// every modifier key the server reports held is released first, so Shift
/// or Alt left down from the hot key cannot turn Ctrl+V into another
/// shortcut; then Ctrl (the first key of the Control modifier) and the key
/// at the place of V are pressed and released. Main thread only; create it
/// after the QGuiApplication.
class X11PasteKeystroke final : public PasteKeystroke {
public:
    /// Finds V's keycode through `layout`, which must outlive this object.
    explicit X11PasteKeystroke(const KeyboardLayout& layout);

    void postPasteKeystroke() override;
    /// Presses BackSpace (the key at its place on a US keyboard) as asked,
    /// without releasing any modifier first: the user's own keys stay as
    /// they are.
    void postBackspaces(int count) override;

private:
    const KeyboardLayout& m_layout;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace Orv
