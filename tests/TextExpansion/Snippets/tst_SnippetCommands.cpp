// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting and copying a snippet as the launcher runs them: the order hide,
// wait, clear, write, keystroke; the body expanded after the wait; nothing
// at all for a snippet that is gone or an argument of another type.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Formatting/DateStyles.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Storage/Json.h"
#include "OrvTest.h"
#include "PasteSteps.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/TextExpansionInstall.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace std::chrono_literals;

namespace {

using Step = Testing::PasteStep;

struct SnippetCommandsFixture {
    Testing::StoreTestEnvironment environment;
    FakeClock clock;
    FakeClipboard clipboard;
    Testing::PasteStepRecorder recorder{clock, clipboard};
    PlaceholderExpander placeholders{clipboard, clock};
    SnippetStore store;
    ContributionRegistry contributions;
    CommandRegistry commands;
    QDateTime start = clock.now();

    SnippetCommandsFixture() {
        installSnippets(contributions, commands, store, placeholders, recorder.services());
    }

    QUuid idOf(const QString& name) const {
        for (const Snippet& snippet : store.snippets()) {
            if (snippet.name == name)
                return snippet.id;
        }
        return QUuid::createUuid();
    }

    QUuid add(const QString& body) {
        const QUuid id = QUuid::createUuid();
        store.add({id, u"Fixture"_s, u";fx"_s, body});
        return id;
    }

    // Runs `command` with `argument`, letting the clock run through the
    // paste's wait; `duringWait` runs while it waits.
    void run(const char* command, std::optional<AnyCommandArgument> argument,
             const std::function<void()>& duringWait = {}) {
        auto task =
            commands.perform({CommandID(QString::fromLatin1(command)), std::move(argument)});
        recorder.record({});
        clock.advance(79ms);
        recorder.record({});
        if (duringWait)
            duringWait();
        clock.advance(1ms);
        QTRY_VERIFY(task.isReady());
        recorder.record({});
    }

    void paste(const QUuid& id, const std::function<void()>& duringWait = {}) {
        run("orv.snippets.paste", AnyCommandArgument(id), duringWait);
    }
    void copy(const QUuid& id) { run("orv.snippets.copy", AnyCommandArgument(id)); }

    // The expected steps of a paste at the 80 ms mark.
    static QList<Step> pasteSteps() {
        return {{u"hide"_s, 0}, {u"clear"_s, 80}, {u"write"_s, 80}, {u"keystroke"_s, 80}};
    }
};

} // namespace

class SnippetCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paste_hidesWaitsWritesThenPresses() {
        SnippetCommandsFixture fixture;
        fixture.paste(fixture.idOf(u"Email Signature"_s));
        QCOMPARE(fixture.recorder.steps(), SnippetCommandsFixture::pasteSteps());
        QCOMPARE(fixture.clipboard.text(), std::optional(u"Best,\nVek"_s));
    }

    // The body is expanded once the panel is gone and the wait is over: the
    // date and time are those of the paste, the clipboard is read before it
    // is written, and "{argument}" has no value here.
    void paste_expandsAfterTheWait_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected"); // "%now" stands for the date and time
        QTest::newRow("date and time") << u"{date} at {time}"_s << u"%now"_s;
        QTest::newRow("argument kept") << u"{argument} {ARGUMENT}"_s << u"{argument} {ARGUMENT}"_s;
        QTest::newRow("clipboard read first") << u"> {clipboard}"_s << u"> copied text"_s;
        QTest::newRow("unknown kept, spaces kept") << u" {nope}  \n"_s << u" {nope}  \n"_s;
    }
    void paste_expandsAfterTheWait() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        SnippetCommandsFixture fixture;
        fixture.clipboard.offer({{u"UTF8_STRING"_s, "copied text"}});
        fixture.paste(fixture.add(body));
        QCOMPARE(fixture.recorder.steps(), SnippetCommandsFixture::pasteSteps());
        const QDateTime now = fixture.clock.now();
        expected.replace(u"%now"_s,
                         DateStyles::mediumDate(now) + u" at "_s + DateStyles::shortTime(now));
        QCOMPARE(fixture.clipboard.text(), std::optional(expected));
    }

    // An edit made while the paste waits does not reach it: the body was
    // taken when the command started.
    void paste_keepsTheBodyItStartedWith() {
        SnippetCommandsFixture fixture;
        const QUuid id = fixture.add(u"before"_s);
        fixture.paste(id, [&] { fixture.store.update({id, u"Fixture"_s, u";fx"_s, u"after"_s}); });
        QCOMPARE(fixture.clipboard.text(), std::optional(u"before"_s));
    }

    void copy_writesWithoutHidingWaitingOrPressing() {
        SnippetCommandsFixture fixture;
        fixture.copy(fixture.add(u"{date}"_s));
        const QList<Step> expected{{u"clear"_s, 0}, {u"write"_s, 0}};
        QCOMPARE(fixture.recorder.steps(), expected);
        QCOMPARE(fixture.clipboard.text(), std::optional(DateStyles::mediumDate(fixture.start)));
    }

    // Nothing at all: no hide, no write, no keystroke.
    void commands_doNothingWithoutTheirSnippet_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("argument"); // "deleted", "text" or "none"
        for (const char* command : {"orv.snippets.paste", "orv.snippets.copy"}) {
            for (const char* argument : {"deleted", "text", "none"})
                QTest::addRow("%s, %s", command, argument)
                    << QByteArray(command) << QString::fromLatin1(argument);
        }
    }
    void commands_doNothingWithoutTheirSnippet() {
        QFETCH(QByteArray, command);
        QFETCH(QString, argument);
        SnippetCommandsFixture fixture;
        const QUuid id = fixture.add(u"body"_s);
        std::optional<AnyCommandArgument> handed;
        if (argument == u"deleted"_s) {
            fixture.store.remove(id);
            handed = AnyCommandArgument(id);
        } else if (argument == u"text"_s) {
            handed = AnyCommandArgument(Json::uuidText(id));
        }
        fixture.run(command.constData(), handed);
        QCOMPARE(fixture.recorder.steps(), QList<Step>());
        QVERIFY(fixture.clipboard.calls().isEmpty());
    }

    void commands_areRegisteredUnlisted() {
        SnippetCommandsFixture fixture;
        const auto paste = fixture.commands.command("orv.snippets.paste");
        const auto copy = fixture.commands.command("orv.snippets.copy");
        QVERIFY(paste && copy);
        QCOMPARE(paste->title(), u"Paste Snippet"_s);
        QCOMPARE(paste->subtitle(),
                 std::optional(u"Substitute placeholders and paste at the cursor"_s));
        QCOMPARE(copy->title(), u"Copy Snippet to Clipboard"_s);
        QCOMPARE(copy->subtitle(), std::nullopt);
        QVERIFY(!paste->showsInCommandList() && !copy->showsInCommandList());
        QCOMPARE(fixture.contributions.providers().size(), 1);
        QCOMPARE(fixture.contributions.providers().constFirst()->id(), u"orv.snippets"_s);
        QCOMPARE(fixture.contributions.providers().constFirst()->priority(), 34);
    }
};

ORV_TEST_MAIN(SnippetCommandsTest)
#include "tst_SnippetCommands.moc"
