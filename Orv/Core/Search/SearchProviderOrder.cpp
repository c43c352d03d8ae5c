// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchProviderOrder.h"

#include <algorithm>

namespace Orv {

// Turns the registry's providers into ordered lists. A root search sorts the enabled ones by tier,
// while a mode picks by owner id, disabled or not, and sorts by priority. A mode's owner is the
// head of that same list, so it is also the first provider in the order for searches inside the
// mode.
int providerTier(const ContributionRegistry& registry, const QString& providerID) {
    return registry.placement(providerID).tier;
}

QList<std::shared_ptr<SearchProvider>>
rootSearchProviders(const ContributionRegistry& registry,
                    const QSet<QString>& disabledProviderIDs) {
    // Already by priority, largest first, and stable: sorting by tier alone
    // keeps that order within each tier.
    QList<std::shared_ptr<SearchProvider>> providers =
        registry.activeProviders(disabledProviderIDs);
    // For example, priorities 90, 50 and 10 in tiers 1, 0 and 1 come out as 50, 90, 10.
    std::stable_sort(providers.begin(), providers.end(), [&](const auto& a, const auto& b) {
        return providerTier(registry, a->id()) < providerTier(registry, b->id());
    });
    return providers;
}

QList<std::shared_ptr<SearchProvider>> modeSearchProviders(const ContributionRegistry& registry,
                                                           const QString& ownerProviderID) {
    QList<std::shared_ptr<SearchProvider>> owners;
    std::copy_if(registry.providers().cbegin(), registry.providers().cend(),
                 std::back_inserter(owners),
                 [&](const auto& provider) { return provider->id() == ownerProviderID; });
    // Stable, so that among equal priorities the registry's order decides which one `modeOwner`
    // picks.
    std::stable_sort(owners.begin(), owners.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
    return owners;
}

std::shared_ptr<SearchProvider> modeOwner(const ContributionRegistry& registry,
                                          const QString& ownerProviderID) {
    const QList<std::shared_ptr<SearchProvider>> owners =
        modeSearchProviders(registry, ownerProviderID);
    // `first()` needs a non-empty list, and an id nobody registered gives an empty one.
    return owners.isEmpty() ? nullptr : owners.first();
}

} // namespace Orv
