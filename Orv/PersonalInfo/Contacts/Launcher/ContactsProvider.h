// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/SearchProvider.h"
#include "PersonalInfo/Contacts/ContactsService.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Orv {

class SearchModel;

/// "orv.contacts": at the root a row that enters the Contacts mode when the
/// text begins a contact word, and, with access, the contacts whose names
/// the text matches once it holds two characters; in the mode the contacts
/// matching any non-blank text. Without contacts access a row asks for it
/// instead (in the mode) or after the entry row (at the root).
///
/// Main thread only. Searches wait only on the service; the provider is
/// checked after the wait. Nothing is cached: each search asks again.
class ContactsProvider final : public QObject, public SearchProvider {
    Q_OBJECT

public:
    static constexpr int priorityValue = 37;
    /// The most contacts one search lists.
    static constexpr int matchLimit = 8;
    /// Texts whose beginning the mode entry row answers.
    static const QStringList contactWords;

    /// Reads `store` through its own contacts service; `store` must outlive
    /// the provider.
    explicit ContactsProvider(ContactStore& store, QObject* parent = nullptr);

    QString id() const override;
    int priority() const override { return priorityValue; }
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

    /// The Contacts mode.
    const LauncherMode& mode() const { return m_mode; }

    /// The model whose search the provider re-runs after a change; held
    /// weakly. Set once the panel exists.
    void setSearchModel(SearchModel* model);
    /// Re-runs the current search, when there is a model.
    void scheduleSearch();

private:
    bool hasAccess() const;
    QCoro::Task<SearchResultList> rootResults(QString raw);
    QCoro::Task<SearchResultList> modeResults(QString raw);
    /// `results` with a row per contact the service finds for `raw`.
    QCoro::Task<SearchResultList> appendMatches(SearchResultList results, QString raw);

    ContactStore& m_store;
    ContactsService m_service;
    LauncherMode m_mode;
    QPointer<SearchModel> m_searchModel;
};

} // namespace Orv
