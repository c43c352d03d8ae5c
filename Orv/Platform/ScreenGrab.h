// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

namespace Orv {

/// A picture of what the display shows, for an overlay that must draw what
/// lies behind it when no compositing manager can.
///
/// `grab` may be called from any thread (it blocks on the display server).
class ScreenGrab {
public:
    /// The largest side, in pixels, a grab takes.
    static constexpr int largestSide = 16384;

    virtual ~ScreenGrab() = default;

    /// The pixels of `rect` of the whole display (device pixels, origin at
    /// its top-left corner) as an opaque image of `rect`'s size; a null image
    /// when the display refuses or `rect` is empty or wider or higher than
    /// `largestSide`.
    virtual QImage grab(const QRect& rect) const = 0;
};

} // namespace Orv
