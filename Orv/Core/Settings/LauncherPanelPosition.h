// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// The launcher panel's remembered origin on one screen, in global points as
/// the panel controller defines them. Plain value; any thread.
struct LauncherPanelPosition {
    double x = 0;
    double y = 0;

    friend bool operator==(const LauncherPanelPosition&, const LauncherPanelPosition&) = default;
};

} // namespace Orv
