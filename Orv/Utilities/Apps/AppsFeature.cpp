// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppsFeature.h"

#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppsInstall.h"

#include <utility>

namespace Orv {

// Builds the index of installed applications and keeps it alive for the search that is installed
// over it. The index follows the usage record before its first, forced refresh starts, and only
// then do the provider and commands get it.
AppsFeature::AppsFeature(std::unique_ptr<AppCacheService> cache)
    : m_cache(std::move(cache)) {}

AppsFeature::~AppsFeature() = default;

std::unique_ptr<AppsFeature> AppsFeature::install(ContributionRegistry& contributions,
                                                  CommandRegistry& commands, Services services) {
    auto cache = std::make_unique<AppCacheService>(services.clock, std::move(services.sources));
    cache->followUsage(services.usage);
    cache->refreshInstalledApps(true);
    installApps(contributions, commands,
                AppSearchServices{*cache, services.apps, services.windows, services.launcher,
                                  services.eventTime, services.clock});
    // Moving the pointer leaves the index at its address, so the reference handed to `installApps`
    // stays good while the feature lives.
    return std::unique_ptr<AppsFeature>(new AppsFeature(std::move(cache)));
}

} // namespace Orv
