// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/AliasedCommandResult.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"

#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::CommandAliasStore;
using Orv::CommandID;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

// Checks the store that maps typed aliases to command ids and saves them as JSON, and the result
// row that stands for one alias. Most cases set aliases through setAlias and read them back by
// text, by command or as the whole map. Cases about the file either write it before the store is
// constructed or let the pending write finish before they read its bytes.
QString aliasesPath() {
    return Orv::StoreFolder::filePath(u"aliases.json");
}

const CommandID commandA(u"orv.test.a"_s);
const CommandID commandB(u"orv.test.b"_s);

} // namespace

class CommandAliasStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row as well, so every row gets an
    // environment of its own.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void lookup_normalisesCaseAndOuterSpaceOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("same case") << u"gm"_s << true;
        QTest::newRow("other case") << u"Gm"_s << true;
        QTest::newRow("leading space") << u" gm"_s << true;
        QTest::newRow("trailing line break") << u"GM\n"_s << true;
        // Only outer space is trimmed, so "g m" stays a different text from "gm".
        QTest::newRow("inner space") << u"g m"_s << false;
        QTest::newRow("prefix") << u"g"_s << false;
        QTest::newRow("blank") << u"  "_s << false;
    }
    void lookup_normalisesCaseAndOuterSpaceOnly() {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        CommandAliasStore store;
        store.setAlias(u"  GM "_s, commandA);
        // The stored key is already normalised: "  GM " is kept as "gm". The extra parentheses
        // keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(store.aliases(), (CommandAliasStore::Aliases{{u"gm"_s, commandA.value}}));
        QCOMPARE(store.commandID(typed).has_value(), found);
        if (found)
            QCOMPARE(*store.commandID(typed), commandA);
    }

    void lookup_keepsDiacritics() {
        CommandAliasStore store;
        store.setAlias(u"Café"_s, commandA);
        // Case folding turns É into é, but é and e remain different letters.
        QVERIFY(store.commandID(u"CAFÉ"_s));
        QVERIFY(!store.commandID(u"cafe"_s));
    }

    void setAlias_keepsOneAliasPerCommand_data() {
        // Steps: "alias>command" pairs applied in order.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<CommandAliasStore::Aliases>("aliases");
        // After x>a and x>b, command a is left with no alias, since an alias names one command.
        QTest::newRow("taken alias moves to the new command")
            << QStringList{u"x>a"_s, u"x>b"_s}
            << CommandAliasStore::Aliases{{u"x"_s, commandB.value}};
        QTest::newRow("new alias replaces the old one")
            << QStringList{u"x>a"_s, u"y>a"_s}
            << CommandAliasStore::Aliases{{u"y"_s, commandA.value}};
        // The third step splits into " " and "a". An alias that is blank after trimming removes
        // the one a had and leaves b's alone.
        QTest::newRow("blank alias removes it")
            << QStringList{u"x>a"_s, u"y>b"_s, u" >a"_s}
            << CommandAliasStore::Aliases{{u"y"_s, commandB.value}};
    }
    void setAlias_keepsOneAliasPerCommand() {
        QFETCH(QStringList, steps);
        QFETCH(CommandAliasStore::Aliases, aliases);
        CommandAliasStore store;
        for (const QString& step : steps) {
            // Each step must hold exactly one '>', since both parts are read without a check.
            const QStringList parts = step.split(u'>');
            store.setAlias(parts.at(0), CommandID(u"orv.test."_s + parts.at(1)));
        }
        QCOMPARE(store.aliases(), aliases);
        // The lookup by command must agree with the map: when b takes over x, a has no alias any
        // more.
        QCOMPARE(store.alias(commandA).has_value(), aliases.values().contains(commandA.value));
    }

    void setAlias_savesAlsoWhenNothingChanged() {
        {
            // The scope ends the first store before the file is read again, so what the second
            // store knows can only come from the file.
            CommandAliasStore store;
            QSignalSpy changes(&store, &CommandAliasStore::aliasesChanged);
            // Removing an alias that was never there changes nothing, so no signal is sent, yet a
            // write is still queued.
            store.setAlias(u""_s, commandA);
            QVERIFY(store.pendingWrite());
            QCOMPARE(changes.size(), 0);
            store.setAlias(u"Zed"_s, commandB);
            store.setAlias(u"ab"_s, commandA);
            QCOMPARE(changes.size(), 2);
            // The write is deferred; the bytes are compared only after it has finished.
            finishTurnAndWrites();
        }
        // Keys are saved normalised and in key order, so "ab" comes before "zed" although it was
        // set later.
        QCOMPARE(readFileBytes(aliasesPath()),
                 QByteArray("{\n  \"ab\" : \"orv.test.a\",\n  \"zed\" : \"orv.test.b\"\n}"));
        CommandAliasStore reread;
        QCOMPARE(*reread.commandID(u"zed"_s), commandB);
    }

    void handEditedFile_twoAliasesOfOneCommand() {
        // setAlias never leaves two aliases on one command, but a file edited by hand can, and
        // both must work when typed.
        QVERIFY(writeFileBytes(aliasesPath(), R"({"mail": "orv.test.a", "gm": "orv.test.a"})"));
        CommandAliasStore store;
        QCOMPARE(*store.commandID(u"mail"_s), commandA);
        QCOMPARE(*store.commandID(u"gm"_s), commandA);
        QCOMPARE(*store.alias(commandA), u"gm"_s); // always the first in key order
        store.setAlias(u"new"_s, commandA);
        // Setting a new alias removes all the command's earlier ones, here "gm" and "mail"
        // together.
        QCOMPARE(store.aliases(), (CommandAliasStore::Aliases{{u"new"_s, commandA.value}}));
    }

    void unreadableFile_startsEmptyAndIsKeptAside_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{gm: 1");
        QTest::newRow("array") << QByteArray(R"(["gm"])");
        // One bad value rejects the whole file: the valid "gm" entry is not loaded either.
        QTest::newRow("value not a string") << QByteArray(R"({"gm": "orv.test.a", "x": 1})");
    }
    void unreadableFile_startsEmptyAndIsKeptAside() {
        QFETCH(QByteArray, contents);
        QVERIFY(writeFileBytes(aliasesPath(), contents));
        // The capture must start before the store is constructed in order to catch what loading
        // the file logs.
        Orv::Testing::LogCapture log;
        CommandAliasStore store;
        QVERIFY(store.aliases().isEmpty());
        store.setAlias(u"gm"_s, commandA);
        finishTurnAndWrites();
        // Saving a new alias must not touch the old contents, which stay byte for byte in the file
        // set aside.
        QCOMPARE(readFileBytes(aliasesPath() + u".unreadable"_s), contents);
        QCOMPARE(log.lines(), QStringList(u"orv: could not read "_s + aliasesPath() +
                                          u"; moved it to "_s + aliasesPath() + u".unreadable"_s));
    }

    void aliasedCommandResult_answers_data() {
        QTest::addColumn<std::optional<QString>>("commandSubtitle");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("no subtitle") << std::optional<QString>() << u"Alias for orv.test.a"_s;
        // A command with a subtitle shows the alias in front of it; one without shows its id
        // instead.
        QTest::newRow("subtitle") << std::optional(u"Turn Wi-Fi off"_s) << u"wf · Turn Wi-Fi off"_s;
    }
    void aliasedCommandResult_answers() {
        QFETCH(std::optional<QString>, commandSubtitle);
        QFETCH(QString, subtitle);
        const Orv::AliasedCommandResult row(u"wf"_s, commandA, u"Wi-Fi Off"_s, commandSubtitle);
        QCOMPARE(row.id(), u"orv.alias.wf"_s);
        QCOMPARE(row.title(), u"Wi-Fi Off"_s);
        QCOMPARE(row.subtitle(), std::optional(subtitle));
        QCOMPARE(row.icon(), Orv::ResultIcon::systemSymbol(u"arrow.right.circle.fill"_s));
        QCOMPARE(row.primaryInvocation().id, commandA);
        QVERIFY(!row.primaryInvocation().argument);
        QCOMPARE(row.primaryActionTitle(), u"Open"_s);
        // The id is built from the alias, the usage key from the command's id, so the key stays
        // the same when the user picks another alias for the command.
        QCOMPARE(row.usageKey(), u"orv.alias.orv.test.a"_s);
        QVERIFY(row.ranksByUsage());
        QVERIFY(!row.submitsQuery() && !row.keepsPanelOpen() && !row.prefersSelection());
        // "wi" starts the title "Wi-Fi Off" and scores 900, well above the 420 for a word found
        // only in the subtitle.
        QCOMPARE(row.score(Orv::SearchQuery(u"wi"_s)), 900.0);
        // The subtitle is the only keyword: a word of it, not its start.
        QCOMPARE(row.score(Orv::SearchQuery(commandSubtitle ? u"turn"_s : u"for"_s)), 420.0);
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(CommandAliasStoreTest)
#include "tst_CommandAliasStore.moc"
