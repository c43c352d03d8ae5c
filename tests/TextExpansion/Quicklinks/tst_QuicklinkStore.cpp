// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"

#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::Quicklink;
using Orv::QuicklinkStore;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

// Checks a quicklink store from both ends: the exact bytes it leaves in quicklinks.json, and the
// links and keyword matches it gives back. Tests that start from an existing file write it to this
// path first and create the store afterwards. They call finishTurnAndWrites() between a change and
// a look at the file. One fixed link exists both as a value and as file bytes, and most
// comparisons rest on that pair.
QString quicklinksPath() {
    return Orv::StoreFolder::filePath(u"quicklinks.json");
}

// Fixed rather than random, because the same id is spelled out in the expected file bytes, in
// upper case and without braces.
const QUuid idA(u"0F0E0D0C-0B0A-4908-8706-050403020100"_s);

// Each call makes a new id, so several links can be added side by side. Without a name the keyword
// doubles as one: link(u" sp"_s) is named " sp".
Quicklink link(const QString& keyword, const QString& name = {}) {
    return {QUuid::createUuid(), name.isEmpty() ? keyword : name, keyword,
            u"https://example.org/?q={argument}"_s, u"link"_s};
}

// Not a raw string: moc takes the "//" in one for a comment.
const QByteArray oneLinkFile = "[\n"
                               "  {\n"
                               "    \"icon\" : \"link\",\n"
                               "    \"id\" : \"0F0E0D0C-0B0A-4908-8706-050403020100\",\n"
                               "    \"keyword\" : \"gh\",\n"
                               "    \"name\" : \"GitHub\",\n"
                               "    \"urlTemplate\" : \"https://github.com/search?q={argument}\"\n"
                               "  }\n"
                               "]";

// The value that `oneLinkFile` describes; change both together. The fields here go id, name,
// keyword, URL, icon, while the file has its keys sorted.
const Quicklink oneLink{idA, u"GitHub"_s, u"gh"_s, u"https://github.com/search?q={argument}"_s,
                        u"link"_s};

} // namespace

class QuicklinkStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test and every data row, so no row sees files left by
    // another. Stores are locals of the tests and are gone before cleanup() drops the environment.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void firstStart_isEmptyAndWritesNothingUntilTheFirstChange() {
        QuicklinkStore store;
        QVERIFY(store.links().isEmpty());
        finishTurnAndWrites();
        QVERIFY(!QFile::exists(quicklinksPath()));
        QSignalSpy changes(&store, &QuicklinkStore::linksChanged);
        store.add(oneLink);
        QCOMPARE(changes.size(), 1);
        finishTurnAndWrites();
        // Slashes written plainly, keys sorted.
        QCOMPARE(readFileBytes(quicklinksPath()), oneLinkFile);
    }

    void file_readsBothFormsOfSlash() {
        QByteArray escaped = oneLinkFile;
        // JSON allows "\/" as another spelling of "/", so the escaped file has to load as the same
        // link.
        escaped.replace("https://github.com/search", "https:\\/\\/github.com\\/search");
        QVERIFY(writeFileBytes(quicklinksPath(), escaped));
        QuicklinkStore store;
        QCOMPARE(store.links(), QList<Quicklink>{oneLink});
    }

    void badFile_startsEmptyAndIsKeptAside_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("keptAside");
        // An empty array is a valid file with no links and stays in place, whereas zero bytes are
        // not JSON at all and count as unreadable.
        QTest::newRow("empty array") << QByteArray("[]") << false;
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("no icon")
            << QByteArray(R"([{"id": "0F0E0D0C-0B0A-4908-8706-050403020100", "keyword": "k",
                               "name": "n", "urlTemplate": "u"}])")
            << true;
        QTest::newRow("urlTemplate not a string")
            << QByteArray(R"([{"icon": "link", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                               "keyword": "k", "name": "n", "urlTemplate": ["u"]}])")
            << true;
        // QUuid itself parses an id in braces, so this row holds the store to the plain form it
        // writes.
        QTest::newRow("id not a UUID")
            << QByteArray(R"([{"icon": "link", "id": "{0F0E0D0C-0B0A-4908-8706-050403020100}",
                               "keyword": "k", "name": "n", "urlTemplate": "u"}])")
            << true;
    }
    void badFile_startsEmptyAndIsKeptAside() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, keptAside);
        QVERIFY(writeFileBytes(quicklinksPath(), contents));
        // Has to exist before the store, or a line logged while the store loads would be missed.
        Orv::Testing::LogCapture log;
        {
            QuicklinkStore store;
            QVERIFY(store.links().isEmpty());
            // The new link goes to the normal path although the load failed; the unreadable file
            // must survive that write under its own name.
            store.add(oneLink);
            finishTurnAndWrites();
        }
        QCOMPARE(readFileBytes(quicklinksPath()), oneLinkFile);
        const QString aside = quicklinksPath() + u".unreadable"_s;
        QCOMPARE(QFile::exists(aside), keptAside);
        if (keptAside) {
            QCOMPARE(readFileBytes(aside), contents);
            QCOMPARE(log.lines(), QStringList(u"orv: could not read "_s + quicklinksPath() +
                                              u"; moved it to "_s + aside));
        }
    }

    void extraMember_loadsAndIsGoneAfterTheNextWrite() {
        QByteArray withExtra = oneLinkFile;
        withExtra.replace(R"("icon" : "link",)", R"("icon" : "link", "color" : "blue",)");
        QVERIFY(writeFileBytes(quicklinksPath(), withExtra));
        {
            QuicklinkStore store;
            QCOMPARE(store.links(), QList<Quicklink>{oneLink});
            // Renaming the link and then naming it back makes the store write while its content
            // ends as it began, so the result can be compared with `oneLinkFile`. Only "color" is
            // lost.
            Quicklink renamed = oneLink;
            renamed.name = u"Hub"_s;
            store.update(renamed);
            renamed.name = u"GitHub"_s;
            store.update(renamed);
            finishTurnAndWrites();
        }
        QCOMPARE(readFileBytes(quicklinksPath()), oneLinkFile);
    }

    // The store holds, in this order: "gh", "GH", " sp" (a hand-edited
    // keyword with a leading space), "café" composed and "née" decomposed.
    void linkForKeyword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // the link's name; empty: none
        QTest::newRow("other case") << u"Gh"_s << u"first gh"_s;
        // "GH" is exactly the second link's keyword, yet the first one wins: case is ignored and
        // the order of adding decides.
        QTest::newRow("upper case finds the first") << u"GH"_s << u"first gh"_s;
        QTest::newRow("outer spaces") << u" gh "_s << u"first gh"_s;
        QTest::newRow("tab and line break") << u"\tgh\n"_s << u"first gh"_s;
        QTest::newRow("inner space") << u"g h"_s << QString();
        QTest::newRow("prefix") << u"g"_s << QString();
        // The typed text loses its outer spaces and becomes "sp", but the stored keyword keeps its
        // own, so the two never meet.
        QTest::newRow("stored leading space, typed") << u" sp"_s << QString();
        QTest::newRow("stored leading space, bare") << u"sp"_s << QString();
        // An "e" followed by a combining accent is canonically the same as the single character
        // "é", so five code units find a keyword of four.
        QTest::newRow("decomposed finds composed") << u"cafe\u0301"_s << u"café"_s;
        QTest::newRow("composed upper case finds composed") << u"CAF\u00c9"_s << u"café"_s;
        QTest::newRow("composed finds decomposed") << u"n\u00e9e"_s << u"née"_s;
        QTest::newRow("no folding of diacritics") << u"cafe"_s << QString();
        QTest::newRow("blank") << u"  "_s << QString();
    }
    void linkForKeyword() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QuicklinkStore store;
        store.add(link(u"gh"_s, u"first gh"_s));
        store.add(link(u"GH"_s, u"second gh"_s));
        store.add(link(u" sp"_s));
        store.add(link(u"caf\u00e9"_s, u"café"_s));
        store.add(link(u"ne\u0301e"_s, u"née"_s));
        const std::optional<Quicklink> result = store.linkForKeyword(typed);
        // No match gives a null QString, which is what the rows with nothing to find hold.
        QCOMPARE(result ? result->name : QString(), found);
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(QuicklinkStoreTest)
#include "tst_QuicklinkStore.moc"
