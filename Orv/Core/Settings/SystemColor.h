// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/TileTint.h"
#include "Core/Settings/ThemeColor.h"

namespace Orv {

/// The one table of named colours Orv draws with: the twelve tile tints, whose
/// names are those of the standard colours, and the hues of the launcher
/// themes, which are among them. The desktop names no such colours, so these
/// are the usual sRGB values of the same names: themes and tiles look alike
/// everywhere. Pure function; any thread.
ThemeColor systemColor(TileTint color);

} // namespace Orv
