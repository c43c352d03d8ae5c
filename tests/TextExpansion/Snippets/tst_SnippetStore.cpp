// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"
#include "TextExpansion/Snippets/SnippetStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::Snippet;
using Orv::SnippetStore;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

// The file the store reads and writes. It is asked for anew on each call, since every case has an
// environment of its own.
QString snippetsPath() {
    return Orv::StoreFolder::filePath(u"snippets.json");
}

// Has hex letters, so the cases can tell that ids are written in upper case and read in either
// case.
const QUuid idA(u"0F0E0D0C-0B0A-4908-8706-050403020100"_s);
const QUuid idB(u"11111111-2222-4333-8444-555555555555"_s);

// The body follows from the name, so two calls with the same arguments give equal snippets and a
// reread list can be compared with freshly made ones.
Snippet snippet(const QUuid& id, const QString& name, const QString& trigger = {}) {
    return {id, name, trigger, name + u" body"_s};
}

// Keeps the order of the list, so comparing names also checks the order of the store.
QStringList names(const QList<Snippet>& snippets) {
    QStringList out;
    for (const Snippet& s : snippets)
        out.append(s.name);
    return out;
}

// The member keys of a written file, in the order they stand in it.
QStringList keysInFileOrder(const QByteArray& bytes) {
    // Matches a key only at the start of a line, as in `"body" : "Best"`, with the space that the
    // store writes before the colon. Text in a body can't be mistaken for a key, because JSON
    // escapes line feeds inside strings.
    static const QRegularExpression key(uR"re(^\s*"(\w+)" :)re"_s,
                                        QRegularExpression::MultilineOption);
    QStringList keys;
    for (const auto& match : key.globalMatch(QString::fromUtf8(bytes)))
        keys.append(match.captured(1));
    return keys;
}

} // namespace

// Most cases put a file in place, open a store on it, edit, let the write finish, and then look at
// the bytes or open a second store to see what was kept. The first store stands in a scope of its
// own where a second one follows, so that the two never share the file. Writes are delayed:
// pendingWrite tells whether one is due, and finishTurnAndWrites has to run before the file is
// read.
class SnippetStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment for each case, so no case finds the file of the one before; the
    // first-start case depends on there being none.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void firstStart_seedsTheDefaultsAndWritesThem() {
        QList<Snippet> seeded;
        {
            SnippetStore store;
            seeded = store.snippets();
            QCOMPARE(names(seeded), (QStringList{u"Email Signature"_s, u"Today's Date"_s,
                                                 u"Now (Date + Time)"_s, u"Random UUID"_s,
                                                 u"Quote Clipboard"_s, u"Markdown Code Fence"_s}));
            QStringList triggers;
            QStringList bodies;
            QSet<QUuid> ids;
            for (const Snippet& s : seeded) {
                triggers.append(s.trigger);
                bodies.append(s.body);
                QVERIFY(!s.id.isNull());
                // Collected in a set, so that a repeated id would show as a size below six.
                ids.insert(s.id);
            }
            QCOMPARE(triggers, (QStringList{u";sig"_s, u";date"_s, u";now"_s, u";uuid"_s,
                                            u";quote"_s, u";code"_s}));
            QCOMPARE(bodies,
                     (QStringList{u"Best,\nVek"_s, u"{date}"_s, u"{date} at {time}"_s, u"{uuid}"_s,
                                  u"> {clipboard}"_s, u"```\n{clipboard}\n```"_s}));
            QCOMPARE(ids.size(), 6);
            // Written without any change by the user.
            QVERIFY(store.pendingWrite());
            // The write is still only pending here; without this the file could not be read below.
            finishTurnAndWrites();
        }
        QStringList sixObjects;
        for (int i = 0; i < 6; ++i)
            sixObjects << u"body"_s << u"id"_s << u"name"_s << u"trigger"_s;
        // The keys of each object stand in alphabetical order, so the whole file reads body, id,
        // name, trigger six times over.
        QCOMPARE(keysInFileOrder(readFileBytes(snippetsPath())), sixObjects);
        // Read back as they are, and not seeded again.
        SnippetStore reread;
        QCOMPARE(reread.snippets(), seeded);
        // Reading a good file must not cause a write of its own.
        QVERIFY(!reread.pendingWrite());
        // Each first start gets ids of its own.
        QVERIFY(SnippetStore::defaultSnippets().first().id != seeded.first().id);
    }

    // A file that is there, whatever it holds, keeps the defaults away. An empty array is a valid
    // list of no snippets; whatever can't be read as a list of whole snippets is moved aside, and
    // the store starts empty.
    void existingFile_isNeverSeeded_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("empty array") << QByteArray("[]") << false;
        // An empty file is not valid JSON, so it counts as unreadable and not as an empty list.
        QTest::newRow("zero bytes") << QByteArray() << true;
        QTest::newRow("not JSON") << QByteArray("[{") << true;
        QTest::newRow("an object, not an array")
            << QByteArray(R"({"body": "b", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                              "name": "n", "trigger": "t"})")
            << true;
        // The trigger may be an empty string, but the member has to be there: one snippet without
        // it refuses the file.
        QTest::newRow("no trigger")
            << QByteArray(R"([{"body": "b", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                               "name": "n"}])")
            << true;
        QTest::newRow("trigger null")
            << QByteArray(R"([{"body": "b", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                               "name": "n", "trigger": null}])")
            << true;
        QTest::newRow("name a number")
            << QByteArray(R"([{"body": "b", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                               "name": 1, "trigger": "t"}])")
            << true;
        QTest::newRow("id not a UUID")
            << QByteArray(R"([{"body": "b", "id": "sig", "name": "n", "trigger": "t"}])") << true;
        // One bad element refuses the good one beside it.
        QTest::newRow("one bad element of two")
            << QByteArray(R"([{"body": "b", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                               "name": "n", "trigger": "t"}, "x"])")
            << true;
    }
    void existingFile_isNeverSeeded() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, keptAside);
        QVERIFY(writeFileBytes(snippetsPath(), contents));
        // Starts before the store is built, because the message about an unreadable file comes
        // while the store loads.
        Orv::Testing::LogCapture log;
        {
            SnippetStore store;
            QVERIFY(store.snippets().isEmpty());
            // Even after moving a file aside the store writes nothing by itself; only the edit
            // below makes a new file.
            QVERIFY(!store.pendingWrite());
            // The slash and the line feed show in the bytes below what gets escaped: the line feed
            // does, the slash does not.
            store.add({idA, u"Sig/nature"_s, u";s"_s, u"Best,\nVek"_s});
            finishTurnAndWrites();
        }
        // Plain slashes, keys sorted.
        QCOMPARE(readFileBytes(snippetsPath()), QByteArray(R"([
  {
    "body" : "Best,\nVek",
    "id" : "0F0E0D0C-0B0A-4908-8706-050403020100",
    "name" : "Sig/nature",
    "trigger" : ";s"
  }
])"));
        const QString aside = snippetsPath() + u".unreadable"_s;
        QCOMPARE(QFile::exists(aside), keptAside);
        if (keptAside) {
            // The file set aside holds the user's bytes unchanged, so nothing is lost when the
            // store goes on to write a new one.
            QCOMPARE(readFileBytes(aside), contents);
            QCOMPARE(log.lines(), QStringList(u"orv: could not read "_s + snippetsPath() +
                                              u"; moved it to "_s + aside));
        } else {
            // An empty list is an ordinary state and gives no message.
            QVERIFY(log.lines().isEmpty());
        }
    }

    void handEditedFile_keepsEveryTextAsWritten() {
        // Odd white space, escaped slashes, a lower-case id, a long body, and a
        // member of a later version, which is dropped by the next write.
        const QString body = u"{date} \u00e9\U0001F600 "_s.repeated(20000) + u"\n\\end"_s;
        // The body comes to 220,005 UTF-16 units: 11 in each of 20,000 rounds, then 5 at the end.
        QJsonObject object{{u"body"_s, body},
                           {u"id"_s, u"0f0e0d0c-0b0a-4908-8706-050403020100"_s},
                           {u"name"_s, u"a/b"_s},
                           {u"trigger"_s, u"\t;x\u00a0"_s},
                           {u"folder"_s, u"Work"_s}};
        QByteArray bytes = QJsonDocument(QJsonArray{object}).toJson();
        // Qt writes the slash plain, so the escaped form is put in by hand; JSON reads both as the
        // same text.
        bytes.replace("a/b", "a\\/b");
        QVERIFY(writeFileBytes(snippetsPath(), bytes));
        // The id was lower case in the file and still equals idA, and the tab and no-break space
        // around the trigger are not trimmed.
        const Snippet expected{idA, u"a/b"_s, u"\t;x\u00a0"_s, body};
        {
            SnippetStore store;
            QCOMPARE(store.snippets(), QList<Snippet>{expected});
            // Any edit writes the whole list again, which is what drops the unknown member and
            // puts the long body through a full round trip.
            store.add(snippet(idB, u"B"_s));
            finishTurnAndWrites();
        }
        const QByteArray written = readFileBytes(snippetsPath());
        QVERIFY(!written.contains("folder"));
        SnippetStore reread;
        QCOMPARE(reread.snippets(), (QList<Snippet>{expected, snippet(idB, u"B"_s)}));
    }

    // Steps on a store holding A then B: "add X", "update X" (renames it
    // "X2") and "remove X"; C is an id the store never had.
    void edits_changeSaveAndNotifyByTheRules_data() {
        // The last two columns are apart on purpose: whether a step notifies and whether it leaves
        // a write pending don't always agree.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<bool>("saved");
        QTest::newRow("add appends")
            << QStringList{u"add C"_s} << QStringList{u"A"_s, u"B"_s, u"C"_s} << 1 << true;
        // An update never adds: with no such id the list stays, nobody is told and nothing is
        // written.
        QTest::newRow("update of an unknown id")
            << QStringList{u"update C"_s} << QStringList{u"A"_s, u"B"_s} << 0 << false;
        QTest::newRow("update of a known id")
            << QStringList{u"update B"_s} << QStringList{u"A"_s, u"B2"_s} << 1 << true;
        // Adding doesn't check for a repeated id, so the list becomes A, B, A. The update then
        // changes the first A alone; the two steps notify once each.
        QTest::newRow("update replaces the first of a repeated id")
            << QStringList{u"add A"_s, u"update A"_s} << QStringList{u"A2"_s, u"B"_s, u"A"_s} << 2
            << true;
        // The one row where the columns part: the list is unchanged and no signal comes, yet a
        // write is due.
        QTest::newRow("remove of an unknown id still saves")
            << QStringList{u"remove C"_s} << QStringList{u"A"_s, u"B"_s} << 0 << true;
        // Both A's go in one step with one signal, which with the add before it makes two.
        QTest::newRow("remove takes every element of the id")
            << QStringList{u"add A"_s, u"remove A"_s} << QStringList{u"B"_s} << 2 << true;
    }
    void edits_changeSaveAndNotifyByTheRules() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, notifications);
        QFETCH(bool, saved);
        const QHash<QString, QUuid> ids{
            {u"A"_s, idA}, {u"B"_s, idB}, {u"C"_s, QUuid::createUuid()}};
        // An empty list on disk keeps the six defaults out, so the store holds just A and B.
        QVERIFY(writeFileBytes(snippetsPath(), "[]"));
        {
            SnippetStore store;
            store.add(snippet(idA, u"A"_s));
            store.add(snippet(idB, u"B"_s));
            // Finishes the write of the two adds, so that a pending write seen later comes from
            // the steps alone. The spy is made after them for the same reason.
            finishTurnAndWrites();
            QSignalSpy changes(&store, &SnippetStore::snippetsChanged);
            for (const QString& step : steps) {
                // "update B" splits into the verb and the name, and the name also picks the id.
                const QStringList parts = step.split(u' ');
                const QString& name = parts.at(1);
                if (parts.first() == u"add"_s)
                    store.add(snippet(ids.value(name), name));
                else if (parts.first() == u"update"_s)
                    store.update(snippet(ids.value(name), name + u'2'));
                else
                    store.remove(ids.value(name));
            }
            QCOMPARE(names(store.snippets()), expected);
            // No turn of the event loop lies between the steps and this count, so the signal has
            // to come from within each edit call.
            QCOMPARE(changes.size(), notifications);
            // Must be asked before finishTurnAndWrites, which brings the due write to its end.
            QCOMPARE(store.pendingWrite(), saved);
            finishTurnAndWrites();
        }
        // What a new store reads must match the list in memory, both for steps that saved and for
        // the one that didn't.
        SnippetStore reread;
        QCOMPARE(names(reread.snippets()), expected);
    }

    void activeTriggers_longestFirstInCharacters_data() {
        // Triggers in store order; the expected order lists them by trigger.
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<QStringList>("active");
        QTest::newRow("two, four, three") << QStringList{u";a"_s, u";abc"_s, u";ab"_s}
                                          << QStringList{u";abc"_s, u";ab"_s, u";a"_s};
        // Only ";xy" is longer; the other three are equally long and stay as they were added, not
        // sorted by their text.
        QTest::newRow("equal lengths keep store order")
            << QStringList{u";b"_s, u";xy"_s, u";a"_s, u";c"_s}
            << QStringList{u";xy"_s, u";b"_s, u";a"_s, u";c"_s};
        // Two spaces make a trigger like any other, two characters long. It ties with ";a", so
        // store order decides.
        QTest::newRow("empty left out, spaces kept")
            << QStringList{u""_s, u"  "_s, u";a"_s} << QStringList{u"  "_s, u";a"_s};
        // A flag and an accented letter are one character each, though two
        // and four UTF-16 units.
        QTest::newRow("characters, not code units")
            << QStringList{u";\U0001F1EB\U0001F1F7"_s, u";e\u0301"_s, u";abc"_s}
            << QStringList{u";abc"_s, u";\U0001F1EB\U0001F1F7"_s, u";e\u0301"_s};
        // A snippet without a trigger can't be typed, so a store holding only such a one has no
        // active triggers.
        QTest::newRow("none") << QStringList{u""_s} << QStringList();
    }
    void activeTriggers_longestFirstInCharacters() {
        QFETCH(QStringList, triggers);
        QFETCH(QStringList, active);
        // Without this file the defaults would be seeded and their triggers would join the list.
        QVERIFY(writeFileBytes(snippetsPath(), "[]"));
        SnippetStore store;
        for (const QString& trigger : triggers)
            store.add(snippet(QUuid::createUuid(), u"for "_s + trigger, trigger));
        QStringList found;
        for (const Snippet& s : store.activeTriggers()) {
            // The name was made from the trigger, so this shows that sorting moves whole snippets
            // and doesn't mix up their parts.
            QCOMPARE(s.name, u"for "_s + s.trigger);
            found.append(s.trigger);
        }
        QCOMPARE(found, active);
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(SnippetStoreTest)
#include "tst_SnippetStore.moc"
