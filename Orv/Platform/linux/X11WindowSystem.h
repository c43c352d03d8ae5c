// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/WindowSystem.h"

#include <initializer_list>
#include <memory>

namespace Orv {

/// The window manager through EWMH over Qt's X connection: `_NET_WM_STATE`
/// (above, sticky, skip task bar and pager) and `_NET_WM_DESKTOP` for
/// floating panels, `_NET_WM_USER_TIME` and `_NET_ACTIVE_WINDOW` for the
/// keyboard, ICCCM's `WM_STATE` to tell managed windows, the `_NET_WM_CM_Sn`
/// selection for a compositing manager, `_KDE_NET_WM_BLUR_BEHIND_REGION` for
/// a blur behind an overlay; an overlay restacked by itself. Does nothing and answers none without
/// an X11 display. Main thread only.
class X11WindowSystem final : public WindowSystem {
public:
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    void prepareFloatingPanel(quintptr window) override;
    void prepareOverlay(quintptr window) override;
    void stackOverlay(quintptr overlay, quint32 sibling) override;
    void setBlurBehind(quintptr window, bool blur) override;
    void activate(quintptr window, quint32 eventTime) override;
    std::optional<quintptr> activeWindow() const override;
    bool hasKeyboard(quintptr window) const override;
    std::optional<quintptr> keyboardWindow() const override;
    bool isCompositing() const override;
    bool isPointerButtonDown() const override;

private:
    void addStates(quintptr window, std::initializer_list<quint32> added);
    struct Atoms;
    std::unique_ptr<Atoms> m_x;
};

} // namespace Orv
