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

/// Gives the free pages of the process's heap back to the system (glibc's
/// `malloc_trim`; nothing elsewhere). Any thread.
void releaseFreedHeap();

/// Has the script engine of `window` collect its garbage whenever the window
/// is hidden (on the next turn, if it still is), and now if it is hidden.
/// The collector stops the GUI thread while it runs, some milliseconds with
/// a launcher's views loaded, and otherwise runs when the strings made pass
/// a limit: mostly in the middle of a publish of rows, whose frame it then
/// misses. Collected while nothing shows, a visit starts with the whole
/// margin. A turn after each collection, while the window is still hidden,
/// `releaseHeap` runs: by default `releaseFreedHeap`. Main thread.
void collectGarbageWhileHidden(QQuickView& window,
                               std::function<void()> releaseHeap = releaseFreedHeap);

} // namespace Orv
