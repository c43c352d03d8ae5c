// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

namespace Orv {

/// What the features contribute to the launcher: their search providers, in
/// registration order, and their custom row renderers by key.
///
/// A renderer is a QML component, named here by its URL; the result list
/// loads it for every result whose `rendererKey` names it. One instance for
/// the life of the application; nothing is ever removed. Main thread only.
class ContributionRegistry {
public:
    /// Appends `provider`. A second provider with the same id is kept too.
    /// A null provider is ignored.
    void registerProvider(std::shared_ptr<SearchProvider> provider);

    /// The providers in registration order.
    const QList<std::shared_ptr<SearchProvider>>& providers() const { return m_providers; }

    /// Stores the QML component at `component` as the renderer of rows whose
    /// renderer key is `key` (a single camel-case word such as
    /// "orvClipboardRow"); a later component under the same key replaces it.
    /// `madeAhead` asks the result list to make some rows of it in idle time
    /// before any is needed, for a renderer whose rows come many at once
    /// (it must be `reusable`, see ResultList.qml).
    void registerRenderer(const QString& key, const QUrl& component, bool madeAhead = false);

    /// The renderer components by key.
    const QHash<QString, QUrl>& renderers() const { return m_renderers; }
    /// The components registered as made ahead, in registration order.
    const QList<QUrl>& renderersMadeAhead() const { return m_renderersMadeAhead; }

    /// The providers of a root search: all of them, largest priority first
    /// (equal priorities keep registration order), minus every provider
    /// whose id is in `disabledProviderIDs` (the settings' disabled set).
    QList<std::shared_ptr<SearchProvider>>
    activeProviders(const QSet<QString>& disabledProviderIDs) const;

private:
    QList<std::shared_ptr<SearchProvider>> m_providers;
    QHash<QString, QUrl> m_renderers;
    QList<QUrl> m_renderersMadeAhead;
};

} // namespace Orv
