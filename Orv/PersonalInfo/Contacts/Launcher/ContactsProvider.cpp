// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Contacts/Launcher/ContactsProvider.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Search/ModeKeywordMatch.h"
#include "PersonalInfo/Contacts/Launcher/ContactResult.h"
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"
#include "Platform/ContactStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Answers launcher queries with contact rows. A search goes to modeResults or rootResults, and
// both leave the lookup to appendMatches, which waits for the service and wraps the matches as
// rows. Without access nothing is looked up; the access row is offered instead, in the mode for
// any text, at the root only below the entry row.
std::shared_ptr<AccessRequestResult> accessRow() {
    return std::make_shared<AccessRequestResult>(
        FixedRowTexts{
            u"orv.contacts.requestAccess"_s, u"Contacts"_s,
            u"Grant Orv access to your contacts to email or call people from the launcher"_s,
            ResultIcon::tile(u"lock.fill"_s, TileTint::Indigo), "orv.contacts.requestAccess"},
        AccessRequestResult::Behaviour::KeepsOpen);
}

} // namespace

const QStringList ContactsProvider::contactWords{u"contacts"_s, u"contact"_s, u"people"_s,
                                                 u"person"_s};

ContactsProvider::ContactsProvider(ContactStore& store, QObject* parent)
    : PersonalInfoProvider(u"orv.contacts"_s, u"Contacts"_s,
                           ResultIcon::tile(u"person.crop.circle"_s, TileTint::Indigo),
                           u"Search contacts…"_s, parent)
    , m_store(store)
    , m_service(store) {}

bool ContactsProvider::hasAccess() const {
    return m_store.accessStatus() == PermissionStatus::Granted;
}

QCoro::Task<SearchResultList> ContactsProvider::search(SearchQuery query) {
    if (isInOwnMode(query))
        return modeResults(query.raw());
    return rootResults(query.raw());
}

// Must fold the text just as rootResults does, since both rely on looksUpContacts to tell whether
// a search will wait. The mode answers false even for blank text.
bool ContactsProvider::answersFromMemory(const SearchQuery& query) const {
    return !isInOwnMode(query) && !looksUpContacts(query.raw().trimmed().toLower());
}

bool ContactsProvider::looksUpContacts(const QString& folded) const {
    // Counts characters as a reader sees them, not UTF-16 units, so a single emoji stored as two
    // units is still too short.
    return hasAccess() && GraphemeBoundaries(folded).count() >= 2;
}

QCoro::Task<SearchResultList> ContactsProvider::rootResults(QString raw) {
    const QString query = raw.trimmed().toLower();
    SearchResultList results;
    if (query.isEmpty())
        co_return results;
    // For "con" with access, the entry row comes first and the matching contacts follow it.
    const bool entry = matchesModeKeyword(query, contactWords);
    const bool access = hasAccess();
    if (entry) {
        results.append(std::make_shared<ModeEntryResult>(fixedModeEntry(
            u"orv.contacts.entry"_s, u"Contacts"_s,
            u"Search people, email them, call them, or copy details"_s, mode().icon, mode())));
        // Tied to the entry row, so root text unrelated to contacts does not bring up a request
        // for access.
        if (!access)
            results.append(accessRow());
    }
    // The untrimmed text, as typed: the service trims it itself.
    if (looksUpContacts(query)) {
        // Named: g++ 12 destroys an argument made inside a co_await operand twice.
        QCoro::Task<SearchResultList> withMatches = appendMatches(std::move(results), raw);
        co_return co_await withMatches;
    }
    co_return results;
}

QCoro::Task<SearchResultList> ContactsProvider::modeResults(QString raw) {
    if (!hasAccess())
        co_return SearchResultList{accessRow()};
    // Any other text is looked up, even a single character, unlike at the root.
    if (raw.trimmed().isEmpty())
        co_return SearchResultList{};
    // Named for the same reason as in rootResults.
    QCoro::Task<SearchResultList> matches = appendMatches({}, raw);
    co_return co_await matches;
}

QCoro::Task<SearchResultList> ContactsProvider::appendMatches(SearchResultList results,
                                                              QString raw) {
    // Taken before the wait, during which the provider may be destroyed. If it was, the rows
    // collected so far are dropped too and the answer is empty.
    const QPointer<ContactsProvider> self(this);
    const QList<ContactMatch> matches = co_await m_service.search(raw, matchLimit);
    if (!self)
        co_return {};
    for (const ContactMatch& match : matches)
        results.append(std::make_shared<ContactResult>(match));
    co_return results;
}

} // namespace Orv
