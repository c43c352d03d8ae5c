// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuiltInPlacements.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/fake/FakeClock.h"

namespace Orv::Testing {

/// What a `SearchModel` is made with: a fake clock, registries without
/// providers or commands but with the built-in ids placed and their hints
/// (`placeBuiltInProviders`), and fresh stores in the store folder of the
/// environment in force when it is made (make a `StoreTestEnvironment`
/// first).
struct SearchServices {
    SearchServices() { placeBuiltInProviders(contributions); }

    FakeClock clock;
    ContributionRegistry contributions;
    CommandRegistry commands;
    UsageRecorder usage{clock};
    CommandAliasStore aliases;
    SettingsStore settings;
};

} // namespace Orv::Testing
