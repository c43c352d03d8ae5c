// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchModel.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "SearchServices.h"
#include "Shell/Panel/PanelWindow.h"
#include "StoreFiles.h"

namespace Orv::Testing {

/// A panel window over a fake window manager and fake screens (one 1280×800
/// monitor), with the stores it reads in a scratch folder.
struct PanelWindowParts {
    PanelWindowParts() { screens.setScreens({{1, {0, 0, 1280, 800}, {0, 0, 1280, 800}}}); }

    StoreTestEnvironment environment;
    SearchServices services;
    SearchModel model{services.contributions, services.commands, services.usage,
                      services.aliases,       services.settings, services.clock};
    FakeScreens screens;
    FakeWindowSystem windows;
    PanelWindow window{model, {680, 520}, screens, windows};
};

} // namespace Orv::Testing
