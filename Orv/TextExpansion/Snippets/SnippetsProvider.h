// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

#include <QList>
#include <QMetaObject>
#include <QString>

namespace Orv {

class SnippetStore;

/// "orv.snippets" (priority 34): the snippets whose name, else trigger,
/// contains the typed text, in the user's order. The query is trimmed and
/// lower-cased, and so are the name and trigger, compared in NFC; an empty
/// query lists nothing. The folded names and triggers are kept from one
/// keystroke to the next until the store changes. It has no mode, so it is
/// asked at the root only. Main thread only.
class SnippetsProvider final : public SearchProvider {
public:
    /// Searches `store`, which must outlive it.
    explicit SnippetsProvider(const SnippetStore& store);
    ~SnippetsProvider() override;

    /// "orv.snippets".
    QString id() const override;
    /// 34.
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    struct Folded {
        QString name;
        QString trigger;
    };

    const SnippetStore& m_store;
    // One per snippet of the store, in its order; empty while stale.
    QList<Folded> m_folded;
    bool m_stale = true;
    QMetaObject::Connection m_storeChanged;
};

} // namespace Orv
