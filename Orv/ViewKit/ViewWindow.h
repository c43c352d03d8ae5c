// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QQmlEngine;
class QQuickView;

namespace Orv {

/// Readies a top-level `window` of Orv's own (not the panel) before its view
/// loads: the view fills the window, Orv's QML modules are found, the
/// engine gets what `prepareEngine` installs (none: nothing), and the
/// window takes the palette of the engine's `LauncherPalette`, which the
/// Controls inside draw with. Main thread.
void prepareViewWindow(QQuickView& window,
                       const std::function<void(QQmlEngine& engine)>& prepareEngine);

} // namespace Orv
