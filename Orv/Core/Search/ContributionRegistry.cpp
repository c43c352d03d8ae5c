// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ContributionRegistry.h"

#include <algorithm>

namespace Orv {

void ContributionRegistry::registerProvider(std::shared_ptr<SearchProvider> provider) {
    if (provider)
        m_providers.append(std::move(provider));
}

void ContributionRegistry::registerRenderer(const QString& key, const QUrl& component,
                                            bool madeAhead) {
    m_renderers.insert(key, component);
    if (madeAhead && !m_renderersMadeAhead.contains(component))
        m_renderersMadeAhead.append(component);
}

QList<std::shared_ptr<SearchProvider>>
ContributionRegistry::activeProviders(const QSet<QString>& disabledProviderIDs) const {
    QList<std::shared_ptr<SearchProvider>> active;
    std::copy_if(
        m_providers.cbegin(), m_providers.cend(), std::back_inserter(active),
        [&](const auto& provider) { return !disabledProviderIDs.contains(provider->id()); });
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
    return active;
}

} // namespace Orv
