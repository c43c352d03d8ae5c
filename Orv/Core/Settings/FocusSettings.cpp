// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/FocusSettings.h"

namespace Orv {

// Only these five members differ from a new installation's; `dimOpacity`, for one, is 0.05 here
// instead of 0.18.
FocusSettings FocusSettings::absentKeyValues() {
    FocusSettings settings;
    settings.dimOpacity = 0.05;
    settings.blurOpacity = 0.86;
    settings.washOpacity = 0.08;
    settings.grainOpacity = 0.16;
    settings.visualDefaultsRevision = 0;
    return settings;
}

} // namespace Orv
