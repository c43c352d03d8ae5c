// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <optional>

namespace Orv {

/// One screen (a monitor) as the launcher places windows on it: frames in
/// global points with the origin at the bottom-left corner of the primary
/// screen and y growing upwards. Plain value; any thread.
struct ScreenDescription {
    /// A number that names this monitor across restarts and re-plugging,
    /// made from its EDID identity; none when the monitor has no EDID (a
    /// virtual screen, Xvfb).
    std::optional<quint32> displayNumber;
    /// The whole screen.
    QRectF frame;
    /// The part of the screen windows may cover: the frame less panels and
    /// docks (the desktop's work area).
    QRectF visibleFrame;

    friend bool operator==(const ScreenDescription&, const ScreenDescription&) = default;
};

} // namespace Orv
