// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a quicklink as the launcher does it: a query, the row the
// provider answers, Return; the URL is the one the launcher was asked to
// open. Only web addresses open.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "StoreFiles.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkInvocation.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/TextExpansionInstall.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// Plays the way from a typed query to an opened address, with fakes in place of the desktop. The
// fixture installs the quicklinks provider and command into registries of its own. openFirst
// searches and passes on the argument of the first row, while openTemplate skips the search and
// builds the invocation from a template. Both end in open, which runs the command and tells from
// the launcher's list whether an address was opened. The tests compare that address, the message
// in `reported` and the log.
struct QuicklinkFixture {
    // Stands before the store, so it is set up before the store is built and torn down after the
    // store is gone.
    Testing::StoreTestEnvironment environment;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeApplicationLauncher launcher;
    FakeUserEventTime eventTime;
    // Members are built in the order they are declared, so the clipboard and the clock have to
    // stand above this line.
    PlaceholderExpander placeholders{clipboard, clock};
    QuicklinkStore store;
    ContributionRegistry contributions;
    CommandRegistry commands;

    QuicklinkFixture() {
        // A number that open() can recognise: an address has to reach the launcher with this same
        // time.
        eventTime.time = 4242;
        installQuicklinks(contributions, commands, store, placeholders, launcher, eventTime);
    }

    // What Return on the first row for `query` opens; none when there is no
    // row or nothing opens.
    std::optional<QString> openFirst(const QString& query) {
        // The first provider is the quicklinks one, as noInvocation_doesNothing checks by its id.
        const SearchResultList results =
            QCoro::waitFor(contributions.providers().constFirst()->search(SearchQuery(query)));
        if (results.isEmpty())
            return std::nullopt;
        // Only the argument of the row's invocation is passed on. The command's id is fixed in
        // open().
        return open(results.constFirst()->primaryInvocation().argument);
    }

    // What the last run reported to the user; none when it opened.
    std::optional<QString> reported;

    // Gives the address handed to the launcher, or none when the run added nothing to its list.
    // `reported` is overwritten by each run, so read it before the next one.
    std::optional<QString> open(std::optional<AnyCommandArgument> argument) {
        // Comparing sizes tells an address opened by this run from one that an earlier call left
        // in the list.
        const qsizetype before = launcher.openedUrls.size();
        reported = QCoro::waitFor(
            commands.performReportingFailure({"orv.quicklinks.open", std::move(argument)}));
        if (launcher.openedUrls.size() == before)
            return std::nullopt;
        const FakeApplicationLauncher::UrlOpen& opened = launcher.openedUrls.constLast();
        // A wrong time is returned as text, which then fails the caller's comparison. QCOMPARE
        // cannot be used here, since it returns without a value.
        if (opened.timestamp != eventTime.time)
            return u"wrong time"_s;
        // Fully encoded, so the tests see the exact escapes. The default form would show "%20" as
        // a space.
        return opened.url.toString(QUrl::FullyEncoded);
    }

    std::optional<QString> openTemplate(const QString& urlTemplate,
                                        std::optional<QString> argument = std::nullopt) {
        // This link is never added to the store: the invocation carries the whole link. Its name,
        // "Fixture", is what the log line and the user's message are expected to hold.
        const Quicklink link{QUuid::createUuid(), u"Fixture"_s, u"fx"_s, urlTemplate, u"link"_s};
        return open(AnyCommandArgument(QuicklinkInvocation{link, std::move(argument)}));
    }
};

} // namespace

// Each test function builds its own fixture as a local, so there is no init() and nothing is
// shared between rows.
class OpenQuicklinkCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queryThenReturn_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("opened"); // empty: nothing
        const QString search = u"https://github.com/search?q="_s;
        const QString wiki = u"https://wiki.example.org/home"_s;
        // With only the keyword typed, the slot becomes empty and "{argument}" does not stay in
        // the address.
        QTest::newRow("gh: no argument, the slot empty") << u"gh"_s << search;
        QTest::newRow("GH") << u"GH"_s << search;
        // A space becomes "%20", not "+".
        QTest::newRow("a space encoded") << u"gh open source"_s << search + u"open%20source"_s;
        // The spaces before the text are dropped. "&", "=" and "+" go in as typed, so this text
        // adds a second parameter named "b" to the address.
        QTest::newRow("the query set kept") << u"gh   a&b=c+d"_s << search + u"a&b=c+d"_s;
        QTest::newRow("UTF-8 bytes in upper-case hex")
            << u"gh 日本"_s << search + u"%E6%97%A5%E6%9C%AC"_s;
        // "#" becomes %23, a space %20, "%" %25, and the braces %7B and %7D. The "{date}" typed by
        // the user is not expanded.
        QTest::newRow("fragment and escape characters encoded")
            << u"gh c# 100% {date}"_s << search + u"c%23%20100%25%20%7Bdate%7D"_s;
        QTest::newRow("kept characters")
            << u"gh -._~!$'()*,/:;?@"_s << search + u"-._~!$'()*,/:;?@"_s;
        QTest::newRow("wiki") << u"wiki"_s << wiki;
        // The template has no slot, so "paris" is dropped and the plain address opens.
        QTest::newRow("wiki paris: no slot for it") << u"wiki paris"_s << wiki;
        QTest::newRow("team") << u"team"_s << wiki;
        // "team" is no keyword, so the whole query "team wi" is matched against the name "Team
        // Wiki".
        QTest::newRow("team wi") << u"team wi"_s << wiki;
        // The first word is no keyword and the whole query is not part of a name, so there is no
        // row to open.
        QTest::newRow("tea wiki") << u"tea wiki"_s << QString();
        QTest::newRow("hub") << u"hub"_s << search;
        QTest::newRow("GIT") << u"GIT"_s << search;
    }
    void queryThenReturn() {
        QFETCH(QString, query);
        QFETCH(QString, opened);
        QuicklinkFixture fixture;
        fixture.store.add({QUuid::createUuid(), u"GitHub"_s, u"gh"_s,
                           u"https://github.com/search?q={argument}"_s, u"link"_s});
        fixture.store.add({QUuid::createUuid(), u"Team Wiki"_s, u"wiki"_s,
                           u"https://wiki.example.org/home"_s, u"globe"_s});
        // A row that opens nothing gives no URL, which the comparison below treats as an empty
        // string.
        const std::optional<QString> url = fixture.openFirst(query);
        QCOMPARE(url.value_or(QString()), opened);
    }

    // A template opened straight: placeholders other than the argument go in
    // as they are and the address is read leniently; anything but a web
    // address with a host opens nothing, and one line names the quicklink and
    // why, never the address.
    void templateOpened_data() {
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<QString>("argument"); // null: none
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<QString>("opened"); // empty: nothing
        QTest::addColumn<QString>("why");    // the logged reason; empty: no line
        const QString refusedFile = u"makes a \"file\" address; only http and https open"_s;
        // The space is encoded when the address is read, but "&" stays, so the copied text can add
        // a parameter of its own.
        QTest::newRow("clipboard in the query, unencoded")
            << u"https://example.org/?q={clipboard}"_s << QString() << QByteArray("a b&c=d")
            << u"https://example.org/?q=a%20b&c=d"_s << QString();
        // Only the lower-case "{argument}" is encoded, so "#" becomes %23 in the path.
        // "{Argument}" takes it as it is, and there it starts an empty fragment.
        QTest::newRow("argument in another case is raw")
            << u"https://example.org/{argument}?q={Argument}"_s << u"#"_s << QByteArray()
            << u"https://example.org/%23?q=#"_s << QString();
        // QUrl lower-cases the scheme and the host while parsing but leaves the path alone, so
        // capitals do not get the address refused.
        QTest::newRow("scheme in capitals")
            << u"HTTPS://Example.org/x"_s << QString() << QByteArray() << u"https://example.org/x"_s
            << QString();
        QTest::newRow("plain http") << u"http://example.org"_s << QString() << QByteArray()
                                    << u"http://example.org"_s << QString();
        QTest::newRow("a local file")
            << u"file:///etc/passwd"_s << QString() << QByteArray() << QString() << refusedFile;
        QTest::newRow("a custom scheme")
            << u"orv-test-handler://run?x=1"_s << QString() << QByteArray() << QString()
            << u"makes a \"orv-test-handler\" address; only http and https open"_s;
        // The whole address, with its scheme, comes from the clipboard. The scheme must therefore
        // be judged after the placeholders are filled in, since the template shows none.
        QTest::newRow("a file through the clipboard")
            << u"{clipboard}"_s << QString() << QByteArray("file:///home/secret/notes.desktop")
            << QString() << refusedFile;
        QTest::newRow("a file through the argument") << u"{ARGUMENT}"_s << u"file:///etc/passwd"_s
                                                     << QByteArray() << QString() << refusedFile;
        // The words parse as a relative address, which is valid but has no scheme, hence a
        // different reason from the last row's.
        QTest::newRow("plain text") << u"just some words"_s << QString() << QByteArray()
                                    << QString() << u"makes an address without a scheme"_s;
        // The third slash already starts the path, so the host between the second and the third is
        // empty.
        QTest::newRow("no host") << u"https:///etc/passwd"_s << QString() << QByteArray()
                                 << QString() << u"makes an address without a host"_s;
        // The bracket opens an IPv6 address that is never closed, which even lenient parsing turns
        // down.
        QTest::newRow("no valid address") << u"https://[not-a-host/"_s << QString() << QByteArray()
                                          << QString() << u"does not make a valid address"_s;
    }
    void templateOpened() {
        QFETCH(QString, urlTemplate);
        QFETCH(QString, argument);
        QFETCH(QByteArray, clipboard);
        QFETCH(QString, opened);
        QFETCH(QString, why);
        QuicklinkFixture fixture;
        // Offered in each row. The rows that do not use the clipboard offer empty bytes, which
        // their templates never ask for.
        fixture.clipboard.offer({{u"UTF8_STRING"_s, clipboard}});
        Testing::LogCapture log;
        // A null string in the column means no argument, where an empty one that is not null would
        // be passed on.
        const std::optional<QString> url = fixture.openTemplate(
            urlTemplate, argument.isNull() ? std::nullopt : std::optional(argument));
        QCOMPARE(url.value_or(QString()), opened);
        // Compares the whole log, so an opened address must leave no line and a refused one
        // exactly this one.
        QCOMPARE(log.lines(), why.isEmpty() ? QStringList()
                                            : QStringList(u"orv: quicklink \"Fixture\" not "
                                                          u"opened: it "_s +
                                                          why));
        // A refused address is told to the user too, by the quicklink's name.
        QCOMPARE(fixture.reported,
                 why.isEmpty() ? std::nullopt : std::optional(u"Couldn't open Fixture"_s));
    }

    // With no handler for the address's scheme the desktop's opener fails:
    // the user is told, by the quicklink's name, and the log never holds
    // the address.
    void anAddressNoHandlerOpensIsTold() {
        QuicklinkFixture fixture;
        // The fake still records the address when it is told to fail. That is why openTemplate
        // returns a URL below although the user gets a failure message.
        fixture.launcher.openUrlSucceeds = false;
        Testing::LogCapture log;
        QCOMPARE(fixture.openTemplate(u"https://example.org/{argument}"_s, u"secret"_s),
                 u"https://example.org/secret"_s);
        QCOMPARE(fixture.reported, u"Couldn't open Fixture"_s);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(!log.lines().constFirst().contains(u"example"_s));
    }

    void noInvocation_doesNothing() {
        QuicklinkFixture fixture;
        Testing::LogCapture log;
        // Without an argument there is no link to open, and the run ends without a message to the
        // user.
        QCOMPARE(fixture.open(std::nullopt), std::nullopt);
        // A plain string is not a QuicklinkInvocation, so it is ignored even though it holds a web
        // address that would open as a template.
        QCOMPARE(fixture.open(AnyCommandArgument(u"https://example.org"_s)), std::nullopt);
        QCOMPARE(fixture.reported, std::nullopt);
        QVERIFY(log.lines().isEmpty());
        const auto command = fixture.commands.command("orv.quicklinks.open");
        // Ends the test here if the command is not registered, before the lines below dereference
        // it.
        QVERIFY(command);
        QCOMPARE(command->title(), u"Open Quicklink"_s);
        QCOMPARE(
            command->subtitle(),
            std::optional(u"Resolve a parameterised URL and open it in the default browser"_s));
        // Kept out of the command list: chosen there it would come without a link and do nothing,
        // as checked above.
        QVERIFY(!command->showsInCommandList());
        QCOMPARE(fixture.contributions.providers().constFirst()->id(), u"orv.quicklinks"_s);
        QCOMPARE(fixture.contributions.providers().constFirst()->priority(), 36);
    }
};

ORV_TEST_MAIN(OpenQuicklinkCommandTest)
#include "tst_OpenQuicklinkCommand.moc"
