// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QStyleHints>

namespace Orv::Testing {

/// Turns hover effects on for as long as it lives, as a desktop under X11
/// has them (the offscreen platform may not): Qt Quick Controls made meanwhile
/// take hover unless told not to. Restores the setting after, even when a
/// failed check leaves the test function early.
class ScopedHoverEffects {
public:
    ScopedHoverEffects()
        : m_saved(QGuiApplication::styleHints()->useHoverEffects()) {
        QGuiApplication::styleHints()->setUseHoverEffects(true);
    }
    ~ScopedHoverEffects() { QGuiApplication::styleHints()->setUseHoverEffects(m_saved); }
    ScopedHoverEffects(const ScopedHoverEffects&) = delete;
    ScopedHoverEffects& operator=(const ScopedHoverEffects&) = delete;

private:
    bool m_saved;
};

} // namespace Orv::Testing
