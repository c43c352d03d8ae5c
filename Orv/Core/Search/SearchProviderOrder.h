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

/// The providers a root search starts late: those of a tier above this one.
inline constexpr int lastImmediateProviderTier = 2;

/// The tier of the provider `providerID` in a root search: applications 0,
/// calculator 1, agents and quicklinks 2, the quick system features 3, the
/// other built-in features 4, files 9 and any other provider 5. Lower tiers
/// are merged first; tiers above `lastImmediateProviderTier` start late.
int providerTier(QStringView providerID);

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
