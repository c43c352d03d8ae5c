// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts service over an in-memory store: display names, the fields a
// match carries, which names a query finds, the limit counted after nameless
// cards are dropped, and that nothing is fetched without access or words.

#include "OrvTest.h"
#include "PersonalInfo/Contacts/ContactsService.h"
#include "Platform/ContactNameMatcher.h"
#include "Platform/fake/FakeContactStore.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// The identifier is given, family, nickname and organization run together, so Ada King Lovelace
// gets "AdaLovelace". The middle name is left out: a card with only that has an empty identifier.
// Tests that depend on identifiers overwrite the field afterwards, and email and phone start out
// absent.
ContactRecord contact(const QString& given, const QString& middle, const QString& family,
                      const QString& nickname = {}, const QString& organization = {}) {
    return ContactRecord{given + family + nickname + organization,
                         given,
                         middle,
                         family,
                         nickname,
                         organization,
                         std::nullopt,
                         std::nullopt};
}

} // namespace

// Qt Test runs the private slots and feeds the rows of a `_data` slot to the slot of the same
// name. Tests that need a store declare it before the service, so the service is destroyed first.
class ContactsServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displayName_data() {
        QTest::addColumn<ContactRecord>("record");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedOrganization"); // "-": none

        QTest::newRow("given and family")
            << contact(u"Ada"_s, {}, u"Lovelace"_s) << u"Ada Lovelace"_s << u"-"_s;
        QTest::newRow("all three")
            << contact(u"Ada"_s, u"King"_s, u"Lovelace"_s) << u"Ada King Lovelace"_s << u"-"_s;
        QTest::newRow("only a middle name") << contact({}, u"Maria"_s, {}) << u"Maria"_s << u"-"_s;
        // The nickname wins over the organisation as the display name, while the organisation is
        // still reported in its own field.
        QTest::newRow("only a nickname")
            << contact({}, {}, {}, u"Ace"_s, u"Acme"_s) << u"Ace"_s << u"Acme"_s;
        QTest::newRow("only an organisation")
            << contact({}, {}, {}, {}, u"Acme Corp"_s) << u"Acme Corp"_s << u"Acme Corp"_s;
        // A card without any name part yields an empty display name. The limit test below uses
        // such cards as the ones to be dropped.
        QTest::newRow("nothing") << contact({}, {}, {}) << QString() << u"-"_s;
    }

    void displayName() {
        QFETCH(ContactRecord, record);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedOrganization);
        const ContactMatch match = ContactsService::matchFor(record);
        QCOMPARE(match.displayName, expectedName);
        // The dash stands in for an absent organisation, so a match holding an empty string
        // instead of no value would fail here.
        QCOMPARE(match.organizationName.value_or(u"-"_s), expectedOrganization);
    }

    void matchCarriesFirstAddressAndNumber() {
        FakeContactStore store;
        ContactRecord record = contact(u"Ada"_s, {}, u"Lovelace"_s);
        record.identifier = u"id-1"_s;
        record.email = u"ada@example.org"_s;
        record.phoneNumber = u"+44 (20) 7946-0000"_s;
        store.setContacts({record});
        ContactsService service(store);
        // Whole matches are compared, so the absent organisation counts too, and the number must
        // keep its punctuation. The outer parentheses keep the macro from splitting the braced
        // list at its commas.
        QCOMPARE(QCoro::waitFor(service.search(u"ada"_s, 8)),
                 (QList<ContactMatch>{{u"id-1"_s, u"Ada Lovelace"_s, std::nullopt,
                                       u"ada@example.org"_s, u"+44 (20) 7946-0000"_s}}));
    }

    void matching_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("any case and accents") << u"jose"_s << QStringList{u"José Núñez"_s};
        QTest::newRow("accents in the query") << u"  NÚÑ "_s << QStringList{u"José Núñez"_s};
        QTest::newRow("a word prefix") << u"lov"_s << QStringList{u"Ada Lovelace"_s};
        // "velace" occurs in Lovelace but does not begin it, and a query word has to match from
        // the start of a name word.
        QTest::newRow("not inside a word") << u"velace"_s << QStringList();
        QTest::newRow("two words, any order")
            << u"lovelace ada"_s << QStringList{u"Ada Lovelace"_s};
        QTest::newRow("every word must match") << u"ada smith"_s << QStringList();
        // The two words match in different fields: "ace" is the nickname and "acm" begins Acme.
        QTest::newRow("nickname and organisation words") << u"ace acm"_s << QStringList{u"Ace"_s};
        // If the dot were a wildcard, this would find Lovelace.
        QTest::newRow("a pattern is plain words") << u"l.velace"_s << QStringList();
    }

    // The stores' rule of which names a query finds.
    void matching() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const ContactNameMatcher matcher(query);
        QStringList found;
        for (const ContactRecord& record :
             {contact(u"José"_s, {}, u"Núñez"_s), contact(u"Ada"_s, {}, u"Lovelace"_s),
              contact({}, {}, {}, u"Ace"_s, u"Acme Corp"_s)}) {
            if (matcher.matches(record))
                found << ContactsService::matchFor(record).displayName;
        }
        QCOMPARE(found, expected);
    }

    // The query reaches the store trimmed.
    void queryIsTrimmed() {
        FakeContactStore store;
        ContactsService service(store);
        QCoro::waitFor(service.search(u"  ada lo \n"_s, 8));
        // Only the ends are trimmed; the space between the two words stays.
        QCOMPARE(store.queries(), QStringList{u"ada lo"_s});
    }

    void limitCountsAfterNamelessAreDropped() {
        FakeContactStore store;
        QList<ContactRecord> records;
        for (int n = 0; n < 20; ++n) {
            // Cards with nothing to show come between: dropped before counting.
            ContactRecord named = contact(u"Sam"_s, {}, u"Number"_s + QString::number(n));
            records << named;
            // Nameless cards follow the first four named ones, so the first eight records hold
            // only four names. A limit applied to the records would give 4 matches; applied after
            // dropping, it reaches Number7, the twelfth record.
            if (n < 4) {
                ContactRecord nameless = contact({}, {}, {});
                nameless.identifier = u"nameless"_s + QString::number(n);
                records << nameless;
            }
        }
        store.setContacts(records);
        ContactsService service(store);
        QStringList found;
        for (const ContactMatch& match : QCoro::waitFor(service.search(u"sam"_s, 8)))
            found << match.displayName;
        QCOMPARE(found.size(), 8);
        QCOMPARE(found.first(), u"Sam Number0"_s);
        QCOMPARE(found.last(), u"Sam Number7"_s);
    }

    // Two rows have access but no words, two have a word but no access, so either condition alone
    // must stop the search.
    void nothingIsFetched_data() {
        QTest::addColumn<PermissionStatus>("status");
        QTest::addColumn<QString>("query");
        QTest::newRow("spaces only") << PermissionStatus::Granted << u"  \t\n "_s;
        QTest::newRow("empty") << PermissionStatus::Granted << QString();
        QTest::newRow("not determined") << PermissionStatus::NotDetermined << u"ada"_s;
        QTest::newRow("denied") << PermissionStatus::Denied << u"ada"_s;
    }

    void nothingIsFetched() {
        QFETCH(PermissionStatus, status);
        QFETCH(QString, query);
        FakeContactStore store;
        store.setAccessStatus(status);
        store.setContacts({contact(u"Ada"_s, {}, u"Lovelace"_s)});
        ContactsService service(store);
        auto searching = service.search(query, 8);
        // The task must be finished before anything waits on it, which shows that the search ended
        // without suspending. This has to be checked before the task is moved from.
        QVERIFY(searching.isReady());
        QVERIFY(QCoro::waitFor(std::move(searching)).isEmpty());
        // An empty result could also come from a store that was asked and found nothing; the empty
        // query record rules that out.
        QVERIFY(store.queries().isEmpty());
    }
};

ORV_TEST_MAIN(ContactsServiceTest)
#include "tst_ContactsService.moc"
