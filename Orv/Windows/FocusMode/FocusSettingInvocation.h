// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// The argument of the focus commands that store a strength
/// ("orv.focus.setDimOpacity" …): the value handed to the controller, which
/// limits it to the setting's range. Plain value.
struct FocusNumericSettingInvocation {
    double value = 0;
};

/// The argument of "orv.focus.setCenterFocusedWindow". Plain value.
struct FocusBoolSettingInvocation {
    bool value = false;
};

} // namespace Orv
