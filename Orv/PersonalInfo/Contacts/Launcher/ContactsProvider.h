// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Contacts/ContactsService.h"
#include "PersonalInfo/Launcher/PersonalInfoProvider.h"

#include <QStringList>

namespace Orv {

/// "orv.contacts": at the root a row that enters the Contacts mode when the
/// text begins a contact word, and, with access, the contacts whose names
/// the text matches once it holds two characters; in the mode the contacts
/// matching any non-blank text. Without contacts access a row asks for it
/// instead (in the mode) or after the entry row (at the root).
///
/// Main thread only. Searches wait only on the service; the provider is
/// checked after the wait. Nothing is cached: each search asks again.
class ContactsProvider final : public PersonalInfoProvider {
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

    int priority() const override { return priorityValue; }
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// At the root, unless the text is long enough to look up contacts with
    /// access granted.
    bool answersFromMemory(const SearchQuery& query) const override;

private:
    bool hasAccess() const;
    // Whether the root text `folded` (trimmed, lower case) looks up contacts.
    bool looksUpContacts(const QString& folded) const;
    QCoro::Task<SearchResultList> rootResults(QString raw);
    QCoro::Task<SearchResultList> modeResults(QString raw);
    /// `results` with a row per contact the service finds for `raw`.
    QCoro::Task<SearchResultList> appendMatches(SearchResultList results, QString raw);

    ContactStore& m_store;
    ContactsService m_service;
};

} // namespace Orv
