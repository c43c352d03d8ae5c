// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/WindowSystem.h"

#include <QList>

namespace Orv {

/// A window manager for tests: records what it is asked and answers what
/// the test set. Main thread only.
class FakeWindowSystem final : public WindowSystem {
public:
    /// One `stackOverlay` call.
    struct Stacking {
        quintptr overlay = 0;
        quint32 sibling = 0;
        friend bool operator==(const Stacking&, const Stacking&) = default;
    };
    /// One `activate` call.
    struct Activation {
        quintptr window = 0;
        quint32 eventTime = 0;
        friend bool operator==(const Activation&, const Activation&) = default;
    };

    void prepareFloatingPanel(quintptr window) override { m_prepared.append(window); }
    void prepareOverlay(quintptr window) override { m_overlays.append(window); }
    void stackOverlay(quintptr overlay, quint32 sibling) override {
        m_stackings.append({overlay, sibling});
    }
    void setBlurBehind(quintptr window, bool blur) override {
        m_blurred.removeAll(window);
        if (blur)
            m_blurred.append(window);
    }
    void activate(quintptr window, quint32 eventTime) override {
        m_activations.append({window, eventTime});
        m_active = window;
        m_keyboard = window;
    }
    std::optional<quintptr> activeWindow() const override { return m_active; }
    /// This window manager hands the keyboard to the window it activates at
    /// once.
    bool hasKeyboard(quintptr window) const override { return m_keyboard == window; }
    std::optional<quintptr> keyboardWindow() const override { return m_keyboard; }
    bool isCompositing() const override { return m_compositing; }
    bool isPointerButtonDown() const override { return m_buttonDown; }

    /// The windows `prepareFloatingPanel` was called for, in order.
    const QList<quintptr>& prepared() const { return m_prepared; }
    /// The windows `prepareOverlay` was called for, in order.
    const QList<quintptr>& overlays() const { return m_overlays; }
    /// The windows a compositor is asked to blur behind now.
    const QList<quintptr>& blurredBehind() const { return m_blurred; }
    /// The `stackOverlay` calls, in order.
    const QList<Stacking>& stackings() const { return m_stackings; }
    /// The `activate` calls, in order.
    const QList<Activation>& activations() const { return m_activations; }
    /// Sets the window that has the keyboard, and names it active.
    void setActiveWindow(std::optional<quintptr> window) {
        m_active = window;
        m_keyboard = window;
    }
    /// Names `window` active and leaves the keyboard where it is, as a window
    /// manager that has not yet caught up with a focus change.
    void setNamedActiveWindow(std::optional<quintptr> window) { m_active = window; }
    /// Sets whether a compositing manager runs.
    void setCompositing(bool compositing) { m_compositing = compositing; }
    /// Sets whether a pointer button is held.
    void setPointerButtonDown(bool down) { m_buttonDown = down; }

private:
    QList<quintptr> m_prepared;
    QList<quintptr> m_overlays;
    QList<quintptr> m_blurred;
    QList<Stacking> m_stackings;
    QList<Activation> m_activations;
    std::optional<quintptr> m_active;
    std::optional<quintptr> m_keyboard;
    bool m_compositing = false;
    bool m_buttonDown = false;
};

} // namespace Orv
