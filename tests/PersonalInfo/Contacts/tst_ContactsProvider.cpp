// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts in the launcher over the fake store: the root and mode rows
// with and without access, the contact rows' texts and actions, and the
// commands they run (links, copies, the address book, the access request),
// registered as the application registers them.

#include "Core/Search/SearchModel.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PersonalInfo/Contacts/Launcher/ContactResult.h"
#include "PersonalInfo/Contacts/Launcher/ContactsInstall.h"
#include "PersonalInfo/Contacts/Launcher/ContactsProvider.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeContactStore.h"
#include "Platform/fake/FakeDefaultApplications.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

using Status = PermissionStatus;

// The row ids are spelled out here as literals, so an id changed in the provider fails these tests
// until it is changed here as well.
const QString entryId = u"orv.contacts.entry"_s;
const QString accessId = u"orv.contacts.requestAccess"_s;

// The e-mail and the phone number are optional, and nullopt stands for a card without one. The
// organisation is a plain string, so a card without one holds an empty string.
ContactRecord person(const QString& id, const QString& given, const QString& family,
                     std::optional<QString> email = std::nullopt,
                     std::optional<QString> phone = std::nullopt, QString organization = {}) {
    ContactRecord record;
    record.identifier = id;
    record.givenName = given;
    record.familyName = family;
    record.email = std::move(email);
    record.phoneNumber = std::move(phone);
    record.organizationName = std::move(organization);
    return record;
}

// A contact's row id is this prefix plus the store's identifier, so "zoe" gives
// "orv.contacts.row.zoe". The actions test holds ContactResult to the same rule.
QString rowId(const QString& id) {
    return u"orv.contacts.row."_s + id;
}

// "Zoe Contreras": the one card "con", "zo" and "contactss" look for here.
ContactRecord zoe() {
    return person(u"zoe"_s, u"Zoe"_s, u"Contreras"_s, std::nullopt, u"+34 600 000 000"_s);
}

// The fields are filled by position: identifier, name, organisation, e-mail, phone number. The
// last three are all text, so swapping two of them would still compile and only show up in the
// expected subtitles and arguments.
ContactMatch fullCard() {
    return {u"ana"_s, u"Ana Pérez"_s, u"Acme"_s, u"ana@example.org"_s, u"+1 (555) 010-99"_s};
}

} // namespace

// Each test with a _data function runs once per row of it. Searches go straight to the provider,
// while commands go through the harness's registry by id, so the wiring done by installContacts is
// tested along with the commands themselves. The effects are then read back from the fakes.
class ContactsProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so recorded queries,
    // clipboard calls and launches start empty each time. The harness and the fakes are made first
    // because installContacts is handed objects behind these pointers.
    void init() {
        m_harness = std::make_unique<SearchHarness>();
        m_store = std::make_unique<FakeContactStore>();
        // These two cards are only a starting state. The tests that look up contacts put their own
        // list in place before they search.
        m_store->setContacts(
            {person(u"connie"_s, u"Connie"_s, u"Lee"_s, u"connie@example.org"_s),
             person(u"zoe"_s, u"Zoe"_s, u"Contreras"_s, std::nullopt, u"+34 600 000 000"_s)});
        m_clipboard = std::make_unique<FakeClipboard>();
        m_launcher = std::make_unique<FakeApplicationLauncher>();
        m_defaults = std::make_unique<FakeDefaultApplications>();
        // One test object serves all rows, so these plain members keep their values between rows
        // and have to be set back by hand, unlike the fakes, which are made anew.
        m_requests = 0;
        m_grantOnRequest = false;
        // The links and openApp tests compare the timestamp that reached the launcher with this
        // value, which shows that the time of the user's event is passed on.
        m_eventTime.time = 4242;
        // The provider sees changes made to the store after this call, as the mode test relies on
        // when it sets its contacts. The fakes must therefore stay alive as long as the provider
        // and its commands are used.
        m_provider = installContacts(
            m_harness->contributions, m_harness->commands,
            ContactsServices{*m_store, *m_clipboard, *m_launcher, *m_defaults, m_eventTime,
                             [this]() -> QCoro::Task<PermissionStatus> {
                                 // Counting here lets requestAccess check that one command leads
                                 // to exactly one request.
                                 ++m_requests;
                                 // The status is changed before it is read for the reply, so the
                                 // reply and the store agree. Without the grant the reply is
                                 // whatever status the test had set.
                                 if (m_grantOnRequest)
                                     m_store->setAccessStatus(Status::Granted);
                                 co_return m_store->accessStatus();
                             }});
        // The access request ends in a new search on this model, and requestAccess reads the
        // model's generation to see it happen.
        m_provider->setSearchModel(&m_harness->model);
    }
    // The provider's reference is dropped before the harness, whose model it was given. The fakes
    // stay until the next init replaces them, so they outlive the commands registered in the
    // harness.
    void cleanup() {
        m_provider.reset();
        m_harness.reset();
    }

    // The root: the entry row for the beginning of a contact word (and the
    // access row after it without access); with access, the contacts for any
    // text of two characters or more.
    void root_data() {
        // The "asked" column lists the texts the store was queried with. An empty list means that
        // the store must not be consulted at all, which the rows alone could not show.
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("asked");
        // "Con" meets both rules at once: it begins a contact word, which gives the entry row, and
        // it is long enough to look up contacts. The store gets it in the case it was typed in.
        QTest::newRow("Con") << u"Con"_s << true << QStringList{entryId, rowId(u"zoe"_s)}
                             << QStringList{u"Con"_s};
        QTest::newRow("Con without access")
            << u"Con"_s << false << QStringList{entryId, accessId} << QStringList{};
        // One character is below the limit of two, so the entry row comes without a lookup,
        // although access is there.
        QTest::newRow("c, even with access")
            << u"c"_s << true << QStringList{entryId} << QStringList{};
        QTest::newRow("c without access")
            << u"c"_s << false << QStringList{entryId, accessId} << QStringList{};
        // With the extra "s" the text no longer begins a contact word, so the entry row goes away
        // while the lookup still takes place.
        QTest::newRow("contactss") << u"contactss"_s << true << QStringList{rowId(u"zoe"_s)}
                                   << QStringList{u"contactss"_s};
        // The access row comes only together with the entry row. A text that is no contact word
        // shows nothing here, so ordinary searches are not met with a request for access.
        QTest::newRow("contactss without access")
            << u"contactss"_s << false << QStringList{} << QStringList{};
        QTest::newRow("zo") << u"zo"_s << true << QStringList{rowId(u"zoe"_s)}
                            << QStringList{u"zo"_s};
        QTest::newRow("zo without access") << u"zo"_s << false << QStringList{} << QStringList{};
        // The text goes to the service as typed; the service trims it.
        QTest::newRow("typed with spaces")
            << u" zo "_s << true << QStringList{rowId(u"zoe"_s)} << QStringList{u"zo"_s};
        // This emoji is one code point but two UTF-16 units, so QString::size() gives 2 for it.
        // The limit counts characters, and a check on size() would wrongly ask the store.
        QTest::newRow("one character of two units")
            << u"\U0001F600"_s << true << QStringList{} << QStringList{};
        // The three spaces would pass a limit of two if they were counted as typed, so the length
        // has to be taken after trimming.
        QTest::newRow("blank") << u"   "_s << true << QStringList{} << QStringList{};
    }
    void root() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, asked);
        // Here the missing access is NotDetermined, while the mode test uses Denied. Between them
        // they check that both states count as no access.
        m_store->setAccessStatus(access ? Status::Granted : Status::NotDetermined);
        // The store answers as the matcher would for every text here.
        m_store->setContacts({zoe()});
        // waitFor blocks until the search has finished, so the list of queries compared next is
        // complete.
        QCOMPARE(idsOf(QCoro::waitFor(m_provider->search(SearchQuery(query)))), expected);
        QCOMPARE(m_store->queries(), asked);
    }

    // What it says it answers from memory (so that the launcher asks it at
    // once) it answers on the turn it is asked: all at the root but a text
    // that looks up contacts with access, and not the mode.
    void answersFromMemory_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("fromMemory");
        // A text of one character needs no lookup even with access, so the answer can come at
        // once.
        QTest::newRow("one character") << u"c"_s << false << true << true;
        QTest::newRow("one character of two units") << u"\U0001F600"_s << false << true << true;
        // Trimmed, this text still has two characters, so it goes to the store and cannot be
        // answered at once.
        QTest::newRow("a name") << u" zo "_s << false << true << false;
        // Without access the store is not asked, so the same name now counts as answered from
        // memory.
        QTest::newRow("a name without access") << u"zo"_s << false << false << true;
        // The mode makes no such promise even without access, where its answer is just the access
        // row.
        QTest::newRow("the mode") << u"c"_s << true << false << false;
    }
    void answersFromMemory() {
        QFETCH(QString, query);
        QFETCH(bool, inMode);
        QFETCH(bool, access);
        QFETCH(bool, fromMemory);
        m_store->setAccessStatus(access ? Status::Granted : Status::NotDetermined);
        m_store->setContacts({zoe()});
        // A query made with the provider's mode is a search inside that mode, and one made from
        // the text alone is a search at the root.
        verifyAnswersFromMemory(
            *m_provider, inMode ? SearchQuery(query, m_provider->mode()) : SearchQuery(query),
            fromMemory);
    }

    // The mode: the access row alone without access; nothing for a blank
    // text; else at most eight contacts.
    void mode_data() {
        // The "contacts" column is the number of cards the test puts into the store, not the
        // number of rows expected.
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank") << u"  "_s << true << 2 << QStringList{};
        QTest::newRow("blank without access") << u""_s << false << 2 << QStringList{accessId};
        QTest::newRow("a name without access") << u"an"_s << false << 2 << QStringList{accessId};
        QStringList eight;
        // The expected ids are ana0 to ana7, the first eight in the store's order. With twelve
        // cards in the store, ana8 to ana11 are cut off.
        for (int i = 0; i < 8; ++i)
            eight << rowId(u"ana"_s + QString::number(i));
        QTest::newRow("eight of twelve") << u"an"_s << true << 12 << eight;
        // Inside the mode a single character is enough for a lookup, unlike at the root, where it
        // takes two.
        QTest::newRow("one character")
            << u"a"_s << true << 2 << QStringList{rowId(u"ana0"_s), rowId(u"ana1"_s)};
    }
    void mode() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(int, contacts);
        QFETCH(QStringList, expected);
        QList<ContactRecord> records;
        // Every card has the given name "Ana", so it fits both "a" and "an", and the number in the
        // identifier keeps the rows apart.
        for (int i = 0; i < contacts; ++i)
            records << person(u"ana"_s + QString::number(i), u"Ana"_s, QString::number(i));
        m_store->setContacts(records);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        QCOMPARE(idsOf(QCoro::waitFor(m_provider->search(SearchQuery(query, m_provider->mode())))),
                 expected);
    }

    // The fixed rows as the Part words them.
    void fixedRows() {
        // Without access the root gives both fixed rows for a contact word, so one search yields
        // the entry row and the access row together.
        m_store->setAccessStatus(Status::Denied);
        const SearchResultList rows = QCoro::waitFor(m_provider->search(SearchQuery(u"people"_s)));
        // QCOMPARE leaves the test function when it fails, so the rows are not indexed below if
        // there are fewer than two.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->title(), u"Contacts"_s);
        QCOMPARE(rows[0]->subtitle(), u"Search people, email them, call them, or copy details"_s);
        QCOMPARE(rows[0]->mode(), m_provider->mode());
        // The entry row carries the mode and no command of its own, so its invocation has to be
        // the one that does nothing.
        QCOMPARE(rows[0]->primaryInvocation().id, CommandInvocation::noop().id);
        QCOMPARE(rows[1]->subtitle(),
                 u"Grant Orv access to your contacts to email or call people from the launcher"_s);
        QCOMPARE(rows[1]->icon(), ResultIcon::tile(u"lock.fill"_s, TileTint::Indigo));
        QCOMPARE(rows[1]->primaryActionTitle(), u"Grant Access"_s);
        // The request is followed by a new search, whose rows can only be seen if the panel is
        // still open.
        QVERIFY(rows[1]->keepsPanelOpen());
        QVERIFY(rows[1]->prefersSelection());
        QCOMPARE(m_provider->mode().placeholder, u"Search contacts…"_s);
    }

    // The subtitle holds what the card has, in the order address, number,
    // organisation.
    void subtitle_data() {
        QTest::addColumn<ContactMatch>("contact");
        // A card without details has no subtitle at all, which is nullopt and not an empty string.
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("all three")
            << fullCard() << std::optional(u"ana@example.org · +1 (555) 010-99 · Acme"_s);
        // A missing field takes its separator with it: without an e-mail address the text starts
        // at the number, as "555 · Acme".
        QTest::newRow("number and organisation")
            << ContactMatch{u"b"_s, u"Bo"_s, u"Acme"_s, std::nullopt, u"555"_s}
            << std::optional(u"555 · Acme"_s);
        QTest::newRow("none") << ContactMatch{u"c"_s, u"Cy"_s, std::nullopt, std::nullopt,
                                              std::nullopt}
                              << std::optional<QString>();
    }
    void subtitle() {
        QFETCH(ContactMatch, contact);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ContactResult(contact).subtitle(), expected);
    }

    // The actions a card offers, with their keys and what they run; the
    // primary action follows the same fields.
    void actions_data() {
        QTest::addColumn<ContactMatch>("contact");
        QTest::addColumn<QString>("primaryTitle");
        QTest::addColumn<QString>("primaryCommand");
        QTest::addColumn<QStringList>("titles");
        // An e-mail address brings Email and Copy Email, and a number brings Call, Message and
        // Copy Number. The primary action is the first in the list, so Email wins when the card
        // has both.
        QTest::newRow("full card")
            << fullCard() << u"Email"_s << u"orv.contacts.email"_s
            << QStringList{u"Email"_s,     u"Call"_s,       u"Message"_s,    u"Open Contacts"_s,
                           u"Copy Name"_s, u"Copy Email"_s, u"Copy Number"_s};
        // Without an address the e-mail actions are left out and Call moves up to be the primary
        // action.
        QTest::newRow("phone only")
            << ContactMatch{u"z"_s, u"Zoe"_s, std::nullopt, std::nullopt, u"555"_s} << u"Call"_s
            << u"orv.contacts.call"_s
            << QStringList{u"Call"_s, u"Message"_s, u"Open Contacts"_s, u"Copy Name"_s,
                           u"Copy Number"_s};
        // Open Contacts and Copy Name need none of the optional fields, so even the barest card
        // has a primary action.
        QTest::newRow("name only")
            << ContactMatch{u"n"_s, u"Ned"_s, std::nullopt, std::nullopt, std::nullopt}
            << u"Open Contacts"_s << u"orv.contacts.openApp"_s
            << QStringList{u"Open Contacts"_s, u"Copy Name"_s};
    }
    void actions() {
        QFETCH(ContactMatch, contact);
        QFETCH(QString, primaryTitle);
        QFETCH(QString, primaryCommand);
        QFETCH(QStringList, titles);
        const ContactResult row(contact);
        QCOMPARE(row.id(), rowId(contact.identifier));
        QCOMPARE(row.usageKey(), row.id());
        QCOMPARE(row.icon(), ResultIcon::tile(u"person.fill"_s, TileTint::Indigo));
        QCOMPARE(row.primaryActionTitle(), primaryTitle);
        QCOMPARE(row.primaryInvocation().id.value, primaryCommand);
        QStringList actual;
        // The same two checks hold for each action of a row: it lets the panel close, and it shows
        // no confirmation.
        for (const ResultAction& action : row.actions()) {
            actual << action.title;
            QVERIFY(!action.keepsPanelOpen);
            QVERIFY(!action.confirmationToast);
        }
        QCOMPARE(actual, titles);
    }

    // The keys of the full card's actions and what each runs with.
    void actionKeys() {
        struct Expected {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* command;
            std::optional<QString> argument;
        };
        // The order counts, since the actions are compared by index. Return and C each serve
        // several actions that only their modifiers tell apart, so the modifiers are checked with
        // the key.
        const QList<Expected> expected{
            {Qt::Key_Return, Qt::NoModifier, "orv.contacts.email", u"ana@example.org"_s},
            {Qt::Key_Return, Qt::ControlModifier, "orv.contacts.call", u"+1 (555) 010-99"_s},
            {Qt::Key_M, Qt::ControlModifier, "orv.contacts.message", u"+1 (555) 010-99"_s},
            {Qt::Key_O, Qt::ControlModifier, "orv.contacts.openApp", std::nullopt},
            {Qt::Key_C, Qt::AltModifier, "orv.contacts.copyName", u"Ana Pérez"_s},
            {Qt::Key_C, Qt::ControlModifier, "orv.contacts.copyEmail", u"ana@example.org"_s},
            {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "orv.contacts.copyPhone",
             u"+1 (555) 010-99"_s},
        };
        const QList<ResultAction> actions = ContactResult(fullCard()).actions();
        // Checked before the loop, as expected is indexed with the positions of actions.
        QCOMPARE(actions.size(), expected.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i].shortcut, expected[i].key);
            QCOMPARE(actions[i].modifiers, expected[i].modifiers);
            QCOMPARE(actions[i].invocation.id.value, QString::fromLatin1(expected[i].command));
            // The result is a null pointer when there is no text argument, as for openApp. It is
            // turned into an optional so that a missing argument and an existing text can be
            // compared in one step.
            const QString* argument = commandArgument<QString>(actions[i].invocation.argument);
            QCOMPARE(argument ? std::optional(*argument) : std::nullopt, expected[i].argument);
        }
    }

    // What the three link commands hand the opener, hostile addresses and
    // numbers without digits included.
    void links_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // An empty "opened" stands for a text from which no link may be made.
        QTest::addColumn<QString>("opened");
        // Only the leading plus and the digits remain: "+1 (555) 010-99" becomes "+155501099".
        QTest::newRow("call, a written number")
            << u"orv.contacts.call"_s << u"+1 (555) 010-99"_s << u"tel:+155501099"_s;
        QTest::newRow("message") << u"orv.contacts.message"_s << u"+34 600-000-000"_s
                                 << u"sms:+34600000000"_s;
        // An extension is dialled after the number, never as more of it.
        for (const auto& [text, opened] : std::initializer_list<std::pair<QString, QString>>{
                 {u"+1-555-0100 ext. 12"_s, u"tel:+15550100;ext=12"_s},
                 {u"555 0100 x7 "_s, u"tel:5550100;ext=7"_s},
                 {u"555 0100 Extension 7"_s, u"tel:5550100;ext=7"_s},
                 {u"ext. 12"_s, u"tel:12"_s}})
            QTest::addRow("call, %s", qPrintable(text)) << u"orv.contacts.call"_s << text << opened;
        // The same text gives ";ext=12" in a call link. For a message the extension is dropped,
        // and its digits must not run on into the number, as in "+1555010012".
        QTest::newRow("message, extension left out")
            << u"orv.contacts.message"_s << u"+1-555-0100 ext. 12"_s << u"sms:+15550100"_s;
        // Letters are not turned into the digits of a telephone keypad, so no number is left.
        QTest::newRow("call, letters only") << u"orv.contacts.call"_s << u"FLOWERS"_s << QString();
        // These are Arabic-Indic digits, which QChar::isDigit() accepts. Only 0 to 9 may count, so
        // the text has no usable digits.
        QTest::newRow("call, other digits") << u"orv.contacts.call"_s << u"٣٤٥"_s << QString();
        QTest::newRow("email") << u"orv.contacts.email"_s << u"ana@example.org"_s
                               << u"mailto:ana@example.org"_s;
        // The "ö" is written as its UTF-8 bytes C3 B6. The percent sign itself becomes "%25", as
        // otherwise "%x@" could be taken for a broken escape.
        QTest::newRow("email, encoded as a path")
            << u"orv.contacts.email"_s << u"jörg%x@example.org"_s
            << u"mailto:j%C3%B6rg%25x@example.org"_s;
        // In a mailto link a question mark starts the header fields, so the rest of this text
        // would stop being part of the address. The text is refused as a whole, neither cut short
        // nor encoded.
        QTest::newRow("email adding an attachment")
            << u"orv.contacts.email"_s << u"ana@example.org?attach=/etc/passwd"_s << QString();
        QTest::newRow("email adding a copy")
            << u"orv.contacts.email"_s << u"ana@example.org&bcc=eve@example.org"_s << QString();
        QTest::newRow("email with a fragment")
            << u"orv.contacts.email"_s << u"ana@example.org#x"_s << QString();
        QTest::newRow("email with a space")
            << u"orv.contacts.email"_s << u"ana @example.org"_s << QString();
        // Line breaks separate the headers of a mail, so an address that holds one is refused too.
        QTest::newRow("email with a line break")
            << u"orv.contacts.email"_s << u"ana@example.org\r\nBcc: eve"_s << QString();
        QTest::newRow("email, empty") << u"orv.contacts.email"_s << QString() << QString();
    }
    void links() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, opened);
        // A link that makes none, or that no handler opens, is told as one
        // line of its kind, never with the address or number.
        const QString couldNotOpen =
            command == u"orv.contacts.email"_s  ? u"Couldn't open the e-mail link"_s
            : command == u"orv.contacts.call"_s ? u"Couldn't open the call link"_s
                                                : u"Couldn't open the message link"_s;
        // Gives the message for the user when the command fails and nullopt when it succeeds. It
        // is called twice below, with a working opener and then with a failing one.
        const auto run = [&] {
            return QCoro::waitFor(m_harness->commands.performReportingFailure(
                {CommandID(command), AnyCommandArgument(text)}));
        };
        LogCapture log;
        // A refused text must stop before the launcher: no address is opened, the user gets the
        // message and the log gets one line. The addresses in the e-mail rows contain "example",
        // so finding that word in the log would mean the address had leaked into it.
        if (opened.isEmpty()) {
            QCOMPARE(run(), couldNotOpen);
            QVERIFY(m_launcher->openedUrls.isEmpty());
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(!log.lines().first().contains(u"example"_s));
            return;
        }
        QCOMPARE(run(), std::nullopt);
        QCOMPARE(m_launcher->openedUrls.size(), 1);
        // The default form of toString() decodes what it can for display and would show "ö" again.
        // The fully encoded form shows the escapes.
        QCOMPARE(m_launcher->openedUrls.first().url.toString(QUrl::FullyEncoded), opened);
        QCOMPARE(m_launcher->openedUrls.first().timestamp, m_eventTime.time);
        QVERIFY(log.lines().isEmpty());

        // The same link again, now with an opener that reports failure. The fake records the
        // attempt all the same, so there are two addresses, and the log gets its first line.
        m_launcher->openUrlSucceeds = false;
        QCOMPARE(run(), couldNotOpen);
        QCOMPARE(m_launcher->openedUrls.size(), 2);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(!log.lines().first().contains(u"example"_s));
    }

    // A missing argument or one of another type does nothing, silently.
    void commandsIgnoreOtherArguments() {
        LogCapture log;
        // These are the commands that take a text. Each is run with a QUrl, which is an argument
        // of another type, and then with none.
        for (const char* id :
             {"orv.contacts.email", "orv.contacts.call", "orv.contacts.message",
              "orv.contacts.copyName", "orv.contacts.copyEmail", "orv.contacts.copyPhone"}) {
            QCoro::waitFor(m_harness->commands.perform(
                {CommandID(QString::fromLatin1(id)), AnyCommandArgument(QUrl(u"x:y"_s))}));
            QCoro::waitFor(
                m_harness->commands.perform({CommandID(QString::fromLatin1(id)), std::nullopt}));
        }
        QVERIFY(m_launcher->openedUrls.isEmpty());
        QVERIFY(m_clipboard->calls().isEmpty());
        // This differs from a text that makes no link, which is logged and reported: an argument
        // of the wrong kind leaves no trace at all.
        QVERIFY(log.lines().isEmpty());
    }

    // The copies replace the whole clipboard with the text as stored.
    void copies_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // The tags must come through unchanged, since the name is copied as plain text and neither
        // read as markup nor escaped.
        QTest::newRow("name") << u"orv.contacts.copyName"_s << u"Ana <b>Pérez</b>"_s;
        QTest::newRow("email") << u"orv.contacts.copyEmail"_s << u"ana@example.org"_s;
        // The call link strips this number down to its digits, but the copy keeps the spaces,
        // brackets and hyphen.
        QTest::newRow("number, unfiltered") << u"orv.contacts.copyPhone"_s << u"+1 (555) 010-99"_s;
    }
    void copies() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QCoro::waitFor(m_harness->commands.perform({CommandID(command), AnyCommandArgument(text)}));
        // The order is part of the check: the clipboard is cleared first, so that nothing of its
        // former content remains beside the new text. Clearing it afterwards would remove the
        // copy.
        QCOMPARE(m_clipboard->calls(),
                 (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}},
                                             {FakeClipboard::Call::Kind::SetText, text}}));
    }

    // The address book is the handler of text/vcard; without one nothing
    // starts and one line says so.
    void openApp() {
        LogCapture log;
        // No handler has been set yet, so this first run covers a system without an address book.
        QCoro::waitFor(m_harness->commands.perform({"orv.contacts.openApp", std::nullopt}));
        QVERIFY(m_launcher->launches.isEmpty());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(u"text/vcard"_s));
        // The handler is looked up on each run, so the same command finds the one added now
        // without being registered again.
        m_defaults->handlers.insert(u"text/vcard"_s, u"/usr/share/applications/book.desktop"_s);
        QCoro::waitFor(m_harness->commands.perform({"orv.contacts.openApp", std::nullopt}));
        QCOMPARE(m_launcher->launches,
                 (QList<FakeApplicationLauncher::Launch>{
                     {u"/usr/share/applications/book.desktop"_s, m_eventTime.time}}));
        // Still the single line of the first run: a successful start logs nothing.
        QCOMPARE(log.lines().size(), 1);
    }

    // Access: one request, then a new search; granted, the mode lists the
    // contacts; denied, the access row stays and nothing else opens.
    void requestAccess_data() {
        QTest::addColumn<bool>("grant");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("granted") << true << QStringList{rowId(u"zoe"_s)};
        QTest::newRow("denied") << false << QStringList{accessId};
    }
    void requestAccess() {
        QFETCH(bool, grant);
        QFETCH(QStringList, rows);
        // Access starts out denied, so contacts can only be listed afterwards if the request
        // changed the status.
        m_store->setAccessStatus(Status::Denied);
        m_store->setContacts({zoe()});
        m_grantOnRequest = grant;
        // Read before the command runs, to be compared afterwards. Only growth is required, so the
        // test does not depend on how many steps a new search takes.
        const quint64 generation = m_harness->model.searchGeneration();
        QCoro::waitFor(m_harness->commands.perform({"orv.contacts.requestAccess", std::nullopt}));
        QCOMPARE(m_requests, 1);
        QVERIFY(m_harness->model.searchGeneration() > generation);
        // The provider has to go by the store's present status here, not by one it remembered from
        // before the request.
        QCOMPARE(
            idsOf(QCoro::waitFor(m_provider->search(SearchQuery(u"zoe"_s, m_provider->mode())))),
            rows);
        QVERIFY(m_launcher->openedUrls.isEmpty());
        QVERIFY(m_launcher->launches.isEmpty());
    }

    // Titles and lists of the nine commands.
    void commands() {
        const CommandRegistry& registry = m_harness->commands;
        const QList<std::pair<const char*, QString>> listed{
            {"orv.contacts.email", u"Email Contact"_s},
            {"orv.contacts.call", u"Call Contact"_s},
            {"orv.contacts.message", u"Message Contact"_s},
            {"orv.contacts.copyName", u"Copy Contact Name"_s},
            {"orv.contacts.copyEmail", u"Copy Contact Email"_s},
            {"orv.contacts.copyPhone", u"Copy Contact Number"_s},
            {"orv.contacts.openApp", u"Open Contacts"_s},
        };
        // The id is given as the message of the checks, so a failure names the command it belongs
        // to.
        for (const auto& [id, title] : listed) {
            const auto command = registry.command(CommandID(QString::fromLatin1(id)));
            // Has to come before the title is read, since a command that is not registered gives
            // nothing to dereference.
            QVERIFY2(command, id);
            QCOMPARE(command->title(), title);
            QVERIFY2(command->showsInCommandList(), id);
            QVERIFY(!command->subtitle());
        }
        QCOMPARE(registry.command("orv.contacts.requestAccess")->title(),
                 u"Grant Contacts Access"_s);
        QVERIFY(!registry.command("orv.contacts.requestAccess")->showsInCommandList());
    }

private:
    // Members are destroyed in reverse order, so the provider, declared after the harness and the
    // fakes, goes before them even if cleanup did not run.
    std::unique_ptr<SearchHarness> m_harness;
    std::unique_ptr<FakeContactStore> m_store;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeApplicationLauncher> m_launcher;
    std::unique_ptr<FakeDefaultApplications> m_defaults;
    // Held by value and kept for the whole run, so init only sets its time.
    FakeUserEventTime m_eventTime;
    std::shared_ptr<ContactsProvider> m_provider;
    int m_requests = 0;
    bool m_grantOnRequest = false;
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included after the class. Without that include the meta-object would be missing at link time.
ORV_TEST_MAIN(ContactsProviderTest)
#include "tst_ContactsProvider.moc"
