// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// Picks Qt Quick's software scene graph for the program's windows, unless
/// the environment names one: QT_QUICK_BACKEND ("rhi" for the GPU's) or
/// QSG_RHI_BACKEND ("opengl" …) is the user's choice and is left to Qt.
///
/// The panel draws a few hundred small, mostly static items: in software its
/// frames keep their goals, while the GPU scene graph maps the GL driver and
/// starts a render thread per window, about twice the resident memory of a
/// program that waits in the background all day. Call once, on the GUI
/// thread, before the first Qt Quick window exists.
void chooseSceneGraph();

} // namespace Orv
