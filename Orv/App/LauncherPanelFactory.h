// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Panel/PanelSurface.h"

#include <QSizeF>

#include <functional>
#include <memory>

class QQmlEngine;

namespace Orv {

class ContributionRegistry;
class DesktopIcons;
class Screens;
class SearchModel;
class WindowSystem;

/// Composes the launcher panel: a `PanelWindow` on the desktop's screens and
/// window system, hosting `ContentView.qml` over a `LauncherSearch` for the
/// model (owned by the window, destroyed before the model), the window's
/// engine given the view kit's services before the view loads, and its
/// Controls styled light or dark with the launcher's palette.
///
/// The program's panel, and the gui tests' that run the real composition;
/// other tests hand the delegate a fake surface instead. The screens, window
/// system and icons must outlive every panel made. Main thread only.
class LauncherPanelFactory {
public:
    /// Readies a panel's QML engine before its first view loads.
    using EngineSetup = std::function<void(QQmlEngine& engine)>;
    /// What `AppDelegate` calls for its one panel: `makePanel`, or a test's fake.
    using Maker = std::function<std::unique_ptr<PanelSurface>(
        SearchModel& model, const ContributionRegistry& contributions, QSizeF size,
        const EngineSetup& prepareEngine)>;

    LauncherPanelFactory(Screens& screens, WindowSystem& windows,
                         std::shared_ptr<const DesktopIcons> icons);

    /// Makes the panel's window for `model`, whose rows are drawn with the
    /// renderers of `contributions`, at `size`; it starts hidden. The engine
    /// is handed to `prepareEngine` (none: nothing) before the view loads.
    std::unique_ptr<PanelSurface> makePanel(SearchModel& model,
                                            const ContributionRegistry& contributions, QSizeF size,
                                            const EngineSetup& prepareEngine) const;

private:
    Screens& m_screens;
    WindowSystem& m_windows;
    std::shared_ptr<const DesktopIcons> m_icons;
};

} // namespace Orv
