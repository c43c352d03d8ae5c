// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class FocusController;
class FocusProvider;

/// Installs focus mode in the launcher: registers a `FocusProvider` (the
/// "Focus" row and mode) with `contributions`, the glass controls row's
/// renderer under "orvFocusGlassControls", and the seven focus commands
/// with `commands`, in this order:
/// - "orv.focus.currentApp" ("Focus Current App", listed): focus mode for
///   the frontmost application; run from the launcher with none to focus,
///   it reports `noAppToFocus`, so the panel stays open and says it;
/// - "orv.focus.disable" ("Turn Focus Off", listed);
/// - "orv.focus.setDimOpacity", "orv.focus.setBlurOpacity",
///   "orv.focus.setWashOpacity", "orv.focus.setGrainOpacity" (a
///   `FocusNumericSettingInvocation`) and "orv.focus.setCenterFocusedWindow"
///   (a `FocusBoolSettingInvocation`), not listed: the controller's setter
///   with the argument's value; a missing argument or one of another type
///   does nothing.
/// Returns the provider, whose mode the focus hot key opens. `controller`
/// must outlive the registries. Main thread, while the application starts.
std::shared_ptr<FocusProvider> installFocusMode(ContributionRegistry& contributions,
                                                CommandRegistry& commands,
                                                FocusController& controller);

/// What "Focus Current App" says when no application can be focused:
/// "No app to focus".
QString noAppToFocus();

} // namespace Orv
