// SPDX-License-Identifier: GPL-3.0-or-later
// What the user keeps survives a save and a restart unchanged, through the real
// stores and their files: characters beyond the Basic Multilingual Plane and
// lone surrogates in every string, integers beyond 2^53 wherever integers are
// stored, and doubles at the edges of their range.

#include "Core/Commands/CommandAliasStore.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsCodec.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Storage/Json.h"
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "SettingsRecordPrinting.h"
#include "StoreFiles.h"

#include <QDir>

#include <limits>

using namespace Qt::StringLiterals;
using Orv::SettingsRecord;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

// Puts awkward values through a store, its file and a second store built on that file, and
// compares the results. Each test changes a store inside a block, lets it go out of scope,
// finishes the turn and the writes, and then looks for the expected bytes in the file. A second
// store must then hold the same values and, when saved, give the same bytes again. The log capture
// has to start before the second store is built, so that messages from loading are seen. Every
// data row gets folders of its own.
const QString rocket = u"\U0001F680"_s;
// The four UTF-8 bytes of U+1F680. The tests look for these raw bytes, so the character must not
// be written as an escape.
const QByteArray rocketUtf8 = "\xF0\x9F\x9A\x80";
// A high surrogate alone, a low one alone and a pair the wrong way round.
const QString loneSurrogates =
    QString(QChar(0xD83D)) + u"x"_s + QChar(0xDE80) + QChar(0xDE80) + QChar(0xD83D);
// A lone surrogate has no valid UTF-8 form, so the file must hold it as an escape, here with
// lower-case hex digits.
const QByteArray loneSurrogatesEscaped = "\\ud83dx\\ude80\\ude80\\ud83d";
// 9007199254740993 is the first positive whole number a double cannot hold; passing through one
// would turn it into 9007199254740992.
constexpr qint64 past2p53 = (qint64(1) << 53) + 1;
constexpr qint64 largest = std::numeric_limits<qint64>::max();

// Saving the restarted store writes the file byte for byte as before; nothing
// was logged and nothing moved aside, so the file read back whole.
template <typename Store>
void checkSavedAgainUnchanged(Store& reread, const QString& path, const QByteArray& written,
                              const Orv::Testing::LogCapture& log) {
    // Nothing has changed in the restarted store, so the save is asked for directly. A failed
    // QCOMPARE returns from this helper only, which is why the tests call it as their last step.
    reread.save();
    finishTurnAndWrites();
    QCOMPARE(readFileBytes(path), written);
    QCOMPARE(log.lines(), QStringList());
    QVERIFY(!QFile::exists(path + u".unreadable"_s));
}

// Puts the text into map keys, lists and plain fields, at the start, at the end and as the whole
// string, so that a place that treats strings differently shows up.
SettingsRecord withStrings(const QString& text) {
    SettingsRecord r = SettingsRecord::defaults();
    r.launcherPanelPositions = {{u"screen "_s + text, {12.5, -3}}, {text, {0, 0}}};
    r.completedPlaceholderHintIDs = {u"hint."_s + text, text};
    r.disabledProviderIDs = {text + u".provider"_s};
    r.launcherThemeID = text;
    r.focus.targetBundleIdentifier = u"org."_s + text;
    r.focus.targetName = text + u" Files"_s;
    r.focus.captureMode = text;
    return r;
}

} // namespace

// Lets a whole record travel through a test data column.
Q_DECLARE_METATYPE(SettingsRecord)

class StoreRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row, so no row sees the files of another.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void settings_data() {
        QTest::addColumn<SettingsRecord>("record");
        QTest::addColumn<QByteArray>("fileHolds");
        QTest::newRow("emoji in every string") << withStrings(rocket) << rocketUtf8;
        QTest::newRow("lone surrogates in every string")
            << withStrings(loneSurrogates) << loneSurrogatesEscaped;
        SettingsRecord integers = SettingsRecord::defaults();
        // The modifiers hold 2^53 + 1, which shows a detour through a double, and the next hotkey
        // holds 2^63 - 1, the largest value tried.
        integers.launcherHotkey = {49, quint64(past2p53)};
        integers.claudeHotkey = {std::numeric_limits<quint32>::max(), quint64(largest)};
        integers.focus.targetProcessIdentifier = std::numeric_limits<qint32>::min();
        integers.focus.visualDefaultsRevision = std::numeric_limits<int>::max();
        // Only the largest number is looked for in the file; the others are checked when the whole
        // records are compared.
        QTest::newRow("integers past 2^53") << integers << QByteArray("9223372036854775807");
        SettingsRecord doubles = SettingsRecord::defaults();
        // The largest double with both signs, the smallest normal one, and 5e-324, the smallest
        // above zero. 9007199254740994 is past 2^53 but even, so a double holds it exactly.
        doubles.launcherPanelPositions = {
            {u"max"_s, {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}},
            {u"tiny"_s, {std::numeric_limits<double>::min(), 5e-324}},
            {u"past 2^53"_s, {9007199254740994.0, 1e300}},
        };
        // The sum is 0.30000000000000004 and not 0.3, so the file must keep 17 significant digits.
        doubles.focus.dimOpacity = 0.1 + 0.2;
        doubles.focus.padding = -0.0;
        QTest::newRow("doubles at their edges") << doubles << QByteArray("0.30000000000000004");
    }
    void settings() {
        QFETCH(SettingsRecord, record);
        QFETCH(QByteArray, fileHolds);
        {
            // The store is gone before the turn is finished, so its last change must reach the
            // file without it.
            Orv::SettingsStore store;
            QVERIFY(store.updateRecord([&](SettingsRecord& r) { r = record; }));
        }
        finishTurnAndWrites();
        const QString path = Orv::StoreFolder::filePath(u"settings.json");
        const QByteArray file = readFileBytes(path);
        // The file's contents are printed when the expected bytes are missing.
        QVERIFY2(file.contains(fileHolds), file.constData());

        Orv::Testing::LogCapture log;
        Orv::SettingsStore reread;
        // Compares every field the record's equality covers, beyond the one piece of text looked
        // for in the file.
        QCOMPARE(reread.record(), record);
        checkSavedAgainUnchanged(reread, path, file, log);
    }

    void usage_data() {
        QTest::addColumn<QByteArray>("file"); // what the recorder starts from
        // The key that is used and the key that is checked differ in one row, where a record has
        // to survive a save caused by another key.
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QByteArray>("fileHolds");
        QTest::newRow("emoji key") << QByteArray("{}") << u"app."_s + rocket << u"app."_s + rocket
                                   << qint64(1) << QByteArray("app." + rocketUtf8);
        QTest::newRow("lone surrogates in a key")
            << QByteArray("{}") << loneSurrogates << loneSurrogates << qint64(1)
            << loneSurrogatesEscaped;
        // One use takes 9007199254740992 to 9007199254740993. With the count held as a double, the
        // sum would round back to where it started.
        QTest::newRow("count counted on past 2^53")
            << QByteArray(R"({"k": {"count": 9007199254740992, "lastUsed": 0}})") << u"k"_s
            << u"k"_s << past2p53 << QByteArray("9007199254740993");
        // Using x makes the recorder save, and the count of big must come through that save
        // unchanged.
        QTest::newRow("count 2^63 - 1 kept")
            << QByteArray(R"({"big": {"count": 9223372036854775807, "lastUsed": 1.5}})") << u"x"_s
            << u"big"_s << largest << QByteArray("9223372036854775807");
        // One more use has no room in a qint64, so the count stays at 9223372036854775807 and does
        // not wrap to a negative number.
        QTest::newRow("count 2^63 - 1 stays at the top")
            << QByteArray(R"({"big": {"count": 9223372036854775807, "lastUsed": 1.5}})") << u"big"_s
            << u"big"_s << largest << QByteArray("9223372036854775807");
    }
    void usage() {
        QFETCH(QByteArray, file);
        QFETCH(QString, used);
        QFETCH(QString, key);
        QFETCH(qint64, count);
        QFETCH(QByteArray, fileHolds);
        const QString path = Orv::StoreFolder::filePath(u"usage.json");
        // Has to come before the recorder is built, since the recorder starts from what the file
        // holds.
        QVERIFY(writeFileBytes(path, file));
        Orv::FakeClock clock;
        Orv::UsageRecorder::Stats expected;
        {
            Orv::UsageRecorder recorder(clock);
            recorder.recordUsage(used);
            // Copied while the recorder still exists, to be compared with the restarted one.
            expected = recorder.stats();
        }
        finishTurnAndWrites();
        QCOMPARE(expected.value(key).count, count);
        const QByteArray written = readFileBytes(path);
        QVERIFY2(written.contains(fileHolds), written.constData());

        Orv::Testing::LogCapture log;
        Orv::UsageRecorder reread(clock);
        QCOMPARE(reread.stats(), expected);
        checkSavedAgainUnchanged(reread, path, written, log);
    }

    void aliases_data() {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("fileHolds");
        // The bytes looked for cover the alias; the command is checked by the lookup after the
        // restart.
        QTest::newRow("emoji alias and command")
            << u"app."_s + rocket << u"orv.launch."_s + rocket << QByteArray("app." + rocketUtf8);
        QTest::newRow("emoji only") << rocket << u"orv.rocket"_s << rocketUtf8;
        QTest::newRow("lone surrogates")
            << loneSurrogates << loneSurrogates << loneSurrogatesEscaped;
    }
    void aliases() {
        QFETCH(QString, alias);
        QFETCH(QString, command);
        QFETCH(QByteArray, fileHolds);
        {
            Orv::CommandAliasStore store;
            store.setAlias(alias, Orv::CommandID(command));
        }
        finishTurnAndWrites();
        const QString path = Orv::StoreFolder::filePath(u"aliases.json");
        const QByteArray written = readFileBytes(path);
        QVERIFY2(written.contains(fileHolds), written.constData());

        Orv::Testing::LogCapture log;
        Orv::CommandAliasStore reread;
        // The lookup gives an optional, so a lost alias fails here as an empty value and not as a
        // wrong command.
        QCOMPARE(reread.commandID(alias), std::optional(Orv::CommandID(command)));
        QCOMPARE(reread.aliases().size(), 1);
        checkSavedAgainUnchanged(reread, path, written, log);
    }

private:
    // A pointer, so that the environment can be built and torn down around each row while the test
    // object lives on.
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(StoreRoundTripTest)
#include "tst_StoreRoundTrip.moc"
