// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/FocusSettings.h"
#include "Platform/ScreenDescription.h"

#include <QList>

namespace Orv {

/// The panels that cover every screen while focus mode shows, as the focus
/// controller drives them. Main thread only.
class FocusPanels {
public:
    virtual ~FocusPanels() = default;

    /// Gives each of `screens` its panel (made once per screen and kept),
    /// drops the panels of screens that went, and applies the looks of
    /// `settings` to all of them. Called on every refresh while the target
    /// has a window on screen.
    virtual void apply(const QList<ScreenDescription>& screens, const FocusSettings& settings) = 0;

    /// Retires every panel (they fade out). Called when focus mode is off or
    /// the target has no window on screen; does nothing when none shows.
    virtual void tearDown() = 0;
};

} // namespace Orv
