// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ContributionRegistry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// Which providers a search asks, and in what order it merges their lists.
// Pure functions of the registry; main thread.

namespace Orv {

/// The tier of the provider `providerID` in a root search: the one its
/// feature placed it in (`ProviderPlacement`), else the default tier. Lower
/// tiers are merged first; tiers above `lastImmediateProviderTier` start
/// late.
int providerTier(const ContributionRegistry& registry, const QString& providerID);

/// The providers of a root search: the enabled ones (not in
/// `disabledProviderIDs`), by tier and, within a tier, by priority, largest
/// first; providers equal in both keep their registration order.
QList<std::shared_ptr<SearchProvider>>
rootSearchProviders(const ContributionRegistry& registry, const QSet<QString>& disabledProviderIDs);

/// The providers asked inside a mode owned by `ownerProviderID`: every
/// registered provider with that id, enabled or not, largest priority first.
QList<std::shared_ptr<SearchProvider>> modeSearchProviders(const ContributionRegistry& registry,
                                                           const QString& ownerProviderID);

/// The provider told when a mode owned by `ownerProviderID` is entered or
/// left: the first of `modeSearchProviders`; null when there is none.
std::shared_ptr<SearchProvider> modeOwner(const ContributionRegistry& registry,
                                          const QString& ownerProviderID);

} // namespace Orv
