// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Screens.h"

namespace Orv {

/// Screens for tests: the list, the pointer and the Qt origin are whatever
/// the test sets; `setScreens` emits `screensChanged` at once. Main thread only.
class FakeScreens final : public Screens {
    Q_OBJECT
public:
    using Screens::Screens;

    QList<ScreenDescription> screens() const override { return m_screens; }
    QPointF pointerLocation() const override { return m_pointer; }
    QPointF originInQt() const override { return m_originInQt; }

    /// Replaces the screens and reports the change.
    void setScreens(const QList<ScreenDescription>& screens) {
        m_screens = screens;
        Q_EMIT screensChanged();
    }
    /// Moves the pointer (no signal, as on a real desktop).
    void setPointerLocation(QPointF location) { m_pointer = location; }
    /// Sets where the y-up origin lies in Qt coordinates.
    void setOriginInQt(QPointF origin) { m_originInQt = origin; }

private:
    QList<ScreenDescription> m_screens;
    QPointF m_pointer;
    QPointF m_originInQt;
};

} // namespace Orv
