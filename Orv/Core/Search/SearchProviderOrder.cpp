// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchProviderOrder.h"

#include <QHash>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

int providerTier(QStringView providerID) {
    static const QHash<QString, int> tiers = {
        {u"orv.apps.search"_s, 0},    {u"orv.calculator"_s, 1}, {u"orv.agents"_s, 2},
        {u"orv.quicklinks"_s, 2},     {u"orv.system"_s, 3},     {u"orv.windows"_s, 3},
        {u"orv.windowSwitcher"_s, 3}, {u"orv.focus"_s, 3},      {u"orv.network"_s, 3},
        {u"orv.processes"_s, 4},      {u"orv.snippets"_s, 4},   {u"orv.contacts"_s, 4},
        {u"orv.reminders"_s, 4},      {u"orv.calendar"_s, 4},   {u"orv.settings"_s, 4},
        {u"orv.clipboard"_s, 4},      {u"orv.files"_s, 9},
    };
    return tiers.value(providerID.toString(), 5);
}

QList<std::shared_ptr<SearchProvider>>
rootSearchProviders(const ContributionRegistry& registry,
                    const QSet<QString>& disabledProviderIDs) {
    // Already by priority, largest first, and stable: sorting by tier alone
    // keeps that order within each tier.
    QList<std::shared_ptr<SearchProvider>> providers =
        registry.activeProviders(disabledProviderIDs);
    std::stable_sort(providers.begin(), providers.end(), [](const auto& a, const auto& b) {
        return providerTier(a->id()) < providerTier(b->id());
    });
    return providers;
}

QList<std::shared_ptr<SearchProvider>> modeSearchProviders(const ContributionRegistry& registry,
                                                           const QString& ownerProviderID) {
    QList<std::shared_ptr<SearchProvider>> owners;
    std::copy_if(registry.providers().cbegin(), registry.providers().cend(),
                 std::back_inserter(owners),
                 [&](const auto& provider) { return provider->id() == ownerProviderID; });
    std::stable_sort(owners.begin(), owners.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
    return owners;
}

std::shared_ptr<SearchProvider> modeOwner(const ContributionRegistry& registry,
                                          const QString& ownerProviderID) {
    const QList<std::shared_ptr<SearchProvider>> owners =
        modeSearchProviders(registry, ownerProviderID);
    return owners.isEmpty() ? nullptr : owners.first();
}

} // namespace Orv
