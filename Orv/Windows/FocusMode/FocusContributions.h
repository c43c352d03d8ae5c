// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class FocusController;
class FocusProvider;
class PermissionService;

/// Installs focus mode in the launcher: registers a `FocusProvider` (the
/// "Focus" row and mode) with `contributions`, the glass controls row's
/// renderer under "orvFocusGlassControls", and the seven focus commands
/// with `commands`, in this order:
/// - "orv.focus.currentApp" ("Focus Current App", listed): focus mode for
///   the frontmost application; when there is none to focus,
///   `permissions.openSettings` for the accessibility permission;
/// - "orv.focus.disable" ("Turn Focus Off", listed);
/// - "orv.focus.setDimOpacity", "orv.focus.setBlurOpacity",
///   "orv.focus.setWashOpacity", "orv.focus.setGrainOpacity" (a
///   `FocusNumericSettingInvocation`) and "orv.focus.setCenterFocusedWindow"
///   (a `FocusBoolSettingInvocation`), not listed: the controller's setter
///   with the argument's value; a missing argument or one of another type
///   does nothing.
/// Returns the provider, whose mode the focus hot key opens. `controller`
/// and `permissions` must outlive the registries. Main thread, while the
/// application starts.
std::shared_ptr<FocusProvider> registerFocusContributions(ContributionRegistry& contributions,
                                                          CommandRegistry& commands,
                                                          FocusController& controller,
                                                          PermissionService& permissions);

} // namespace Orv
