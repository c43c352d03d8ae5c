// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ThemeColor.h"

namespace Orv {

/// The named colours Orv draws with: the hues of the launcher themes and of
/// the twelve tile tints. Plain value; any thread.
enum class SystemColor {
    Blue,
    Red,
    Orange,
    Yellow,
    Green,
    Purple,
    Indigo,
    Pink,
    Teal,
    Cyan,
    Mint,
    Gray,
};

/// The sRGB value of `color`. The desktop names no such colours, so these are
/// the usual values of the same names: themes and tiles look alike everywhere.
ThemeColor systemColor(SystemColor color);

} // namespace Orv
