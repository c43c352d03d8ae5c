// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display talking to an agent as a person would: the
// Claude hot key opens the mode of Orv's own agent, a prompt typed and sent
// reaches the `claude` tool (the fake, scripted to answer with a command it
// ran and a text), Ctrl+Shift+C copies the conversation, and Escape leaves
// the mode, ending the tool's input; two tabs keep their own conversations
// and tools; long pastes reach the tool whole; a stored conversation is
// reopened from the History.

#include "AgentModeFixture.h"
#include "Core/Storage/JsonFileStore.h"
#include "FakeAgentTool.h"
#include "OrvAgentSession.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "ShownLauncher.h"
#include "X11TestClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <functional>

using namespace Qt::StringLiterals;
using Orv::Testing::FakeAgentTool;

namespace {

constexpr Orv::KeyCombo claudeDefault{49, 0x0A0000};   // Alt+Shift+Space
constexpr Orv::KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space

using Orv::Testing::pressKey;
using Orv::Testing::typeText;

QString clipboardText() {
    return QString::fromUtf8(Orv::Testing::clipboardText());
}

// One turn of the `claude` tool: it reads the prompt, runs a command, reads
// its output, answers and ends the turn, then waits for the end of its input.
const QByteArray answerWithACommand =
    "wait-lines 1\n"
    R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"tool_use","id":"t1","name":"Bash","input":{"command":"make test"}}]}}\n)"
    "\n"
    R"(out {"type":"user","message":{"role":"user","content":[{"type":"tool_result","tool_use_id":"t1","content":"all 12 tests passed"}]}}\n)"
    "\n"
    R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"The build passed."}]}}\n)"
    "\n"
    R"(out {"type":"result","subtype":"success","stop_reason":"end_turn","duration_ms":4200,"total_cost_usd":0.0123,"usage":{"input_tokens":1200,"output_tokens":80}}\n)"
    "\n"
    "wait-eof\n";

// Where the screenshots of this program go: $ORV_SCREENSHOT_DIR, else
// "screenshots/<program>" in the build folder.
QString screenshotFolder() {
    QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ORV_BINARY_DIR", QDir::currentPath()) + u"/screenshots/"_s +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QDir().mkpath(folder);
    return folder;
}

using Orv::Testing::answerOnce;

// `orv` in a fresh home with the fake `claude`, its output passed on, and an
// X client that types and reads the screen as the user.
struct AgentSession : Orv::Testing::OrvAgentSession {
    Orv::X11KeyboardLayout layout;
    Orv::Testing::X11TestClient user{layout};

    // Starts `orv`. The machine's data folders stay, as the symbols come from
    // its icon theme, unless `withoutApplications` (no application rows).
    bool start(bool withoutApplications = false) {
        if (!makeFolders())
            return false;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        if (withoutApplications)
            environment.insert(u"XDG_DATA_DIRS"_s, root.filePath(u"none"_s));
        orv.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        orv.setProcessEnvironment(environment);
        orv.start(QStringLiteral(ORV_EXECUTABLE), {});
        return orv.waitForStarted();
    }

    // The Claude hot key, once `orv` holds it; then typing reaches the panel.
    bool openClaudeMode() {
        return Orv::Testing::pressWhenHeld([&] { user.press(claudeDefault); }, orv, errors) &&
               QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(pid()); }, 30000);
    }

    // Starts `orv` with the fake `claude` playing `script` and opens the
    // Claude mode, whose tool then starts.
    bool talkToClaude(const QByteArray& script) {
        claude.setScript(script);
        return start() && openClaudeMode() &&
               QTest::qWaitFor([&] { return claude.hasRun(1); }, 30000);
    }

    // The height the panel draws: its window is shaped to it.
    int panelHeight() const {
        return Orv::Testing::shapedHeight(Orv::Testing::launcherWindow(pid()));
    }

    // Saves what the server shows of the launcher panel as `name`.png.
    bool savePanel(const QString& name) {
        const quint32 window = Orv::Testing::launcherWindow(pid());
        const QRect frame = Orv::Testing::windowFrame(window);
        const int height = Orv::Testing::shapedHeight(window);
        if (frame.isEmpty() || height <= 0)
            return false;
        const QRect drawn(frame.topLeft(), QSize(frame.width(), height));
        const QByteArray bytes = user.pixels(drawn);
        if (bytes.size() != qsizetype(drawn.width()) * drawn.height() * 4)
            return false;
        const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), drawn.width(),
                           drawn.height(), drawn.width() * 4, QImage::Format_RGB32);
        return image.copy().save(screenshotFolder() + u'/' + name + u".png"_s);
    }
};

} // namespace

class OrvAgentEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    // Alt+Shift+Space, "hello", Return: the tool started once on a new
    // conversation gets one prompt and answers; Ctrl+Shift+C copies the
    // conversation with the prompt and the answer; Escape ends the tool's
    // input.
    void promptAndAnswer() {
        AgentSession session;
        session.claude.setScript(answerWithACommand);
        QVERIFY(session.start());
        QVERIFY(session.openClaudeMode());
        QTRY_VERIFY_WITH_TIMEOUT(session.claude.hasRun(1), 30000);
        QVERIFY(session.claude.arguments(1).contains(u"--session-id"_s));

        typeText(u"hello"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(session.claude.inputLines(1).size(), 1, 30000);
        QCOMPARE(session.claude.claudePrompts(1), QStringList{u"hello"_s});

        // The answer comes in as the tool writes it: copying again until the
        // clipboard holds it waits on what the panel's conversation holds.
        QVERIFY(QTest::qWaitFor(
            [&] {
                pressKey(u"ctrl+shift+c"_s);
                return clipboardText().contains(u"The build passed."_s);
            },
            30000));
        const QString copied = clipboardText();
        QVERIFY2(copied.contains(u"You:\nhello"_s), qPrintable(copied));
        QVERIFY2(copied.contains(u"make test"_s), qPrintable(copied));
        QVERIFY(session.savePanel(u"agent-prompt-and-answer"_s));

        pressKey(u"Escape"_s);
        QTRY_VERIFY_WITH_TIMEOUT(session.claude.inputEnded(1), 30000);
        QCOMPARE(session.claude.runsStarted(), 1);
        QVERIFY(session.quit());
    }

    // Alt+Shift+Space, "one" and Return; Ctrl+T, "two" and Return; Ctrl+Tab,
    // then Ctrl+Shift+Tab. Each conversation has its own tool run with its own
    // prompt; switching back resumes a conversation only once the tool that
    // held it before has exited.
    void tabsKeepTheirConversations() {
        AgentSession session;
        FakeAgentTool& claude = session.claude;
        QVERIFY(session.talkToClaude(answerOnce));
        const QString first = claude.argumentAfter(1, u"--session-id"_s);
        QVERIFY(!first.isEmpty());
        typeText(u"one"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(1), QStringList{u"one"_s}, 30000);

        pressKey(u"ctrl+t"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(2), 30000);
        const QString second = claude.argumentAfter(2, u"--session-id"_s);
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        typeText(u"two"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(2), QStringList{u"two"_s}, 30000);

        pressKey(u"ctrl+Tab"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(3), 30000);
        QCOMPARE(claude.argumentAfter(3, u"--resume"_s), first);
        QVERIFY(claude.exitMark(1).has_value());
        QVERIFY(claude.writtenAt(3, "pid") >= claude.writtenAt(1, "exit"));

        pressKey(u"ctrl+shift+Tab"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(4), 30000);
        QCOMPARE(claude.argumentAfter(4, u"--resume"_s), second);
        QVERIFY(claude.exitMark(2).has_value());
        QVERIFY(claude.writtenAt(4, "pid") >= claude.writtenAt(2, "exit"));

        // The prompts went each to their own run, and the resumed runs got none.
        QCOMPARE(claude.claudePrompts(1), QStringList{u"one"_s});
        QCOMPARE(claude.claudePrompts(2), QStringList{u"two"_s});
        QVERIFY(claude.claudePrompts(3).isEmpty());
        QCOMPARE(claude.runsStarted(), 4);
        QVERIFY(session.quit());
    }

    // Alt+Shift+Space, then Ctrl+T: a second tab on a new conversation.
    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs and plain Tab does not. A long
    // text on the CLIPBOARD pasted with Ctrl+V, and a long PRIMARY selection
    // pasted with a middle click, become tokens in the prompt and reach the
    // tool whole on Return.
    void pasteAndTabKeys() {
        AgentSession session;
        FakeAgentTool& claude = session.claude;
        QVERIFY(session.talkToClaude(answerOnce));
        const auto sessionOf = [&claude](int run) {
            const QString created = claude.argumentAfter(run, u"--session-id"_s);
            return created.isEmpty() ? claude.argumentAfter(run, u"--resume"_s) : created;
        };
        const QString first = sessionOf(1);
        QVERIFY(!claude.argumentAfter(1, u"--session-id"_s).isEmpty());

        pressKey(u"ctrl+t"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(2), 30000);
        const QString second = claude.argumentAfter(2, u"--session-id"_s);
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QVERIFY(session.savePanel(u"agent-tab-bar-two-tabs"_s));

        pressKey(u"ctrl+Tab"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(3), 30000);
        QCOMPARE(sessionOf(3), first);
        pressKey(u"ctrl+shift+Tab"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(4), 30000);
        QCOMPARE(sessionOf(4), second);
        // Plain Tab stays in the tab: the prompt after it reaches run 4.
        pressKey(u"Tab"_s);

        const QString copied = u"copied "_s + QString(293, u'c');
        Orv::Testing::SelectionOwner clipboard(u"clipboard"_s, copied);
        QVERIFY(clipboard.owns());
        pressKey(u"ctrl+v"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(4), QStringList{copied}, 30000);
        // It went through the prompt's own paste, not the text item's; the
        // log may come in after the tool's input.
        const auto pastesLogged = [&session](qsizetype pastes) {
            return QTest::qWaitFor(
                [&] { return session.errors.read().count("orv paste types: ") >= pastes; }, 30000);
        };
        QVERIFY(pastesLogged(1));
        QVERIFY(session.errors.read().contains("orv paste: shortcut Ctrl+V\n"));

        const QString selected = u"selected "_s + QString(291, u's');
        Orv::Testing::SelectionOwner primary(u"primary"_s, selected);
        QVERIFY(primary.owns());
        const QRect frame = Orv::Testing::windowFrame(Orv::Testing::launcherWindow(session.pid()));
        QVERIFY(!frame.isEmpty());
        // The middle of the prompt, in the search bar.
        const QPoint prompt = frame.topLeft() + QPoint(frame.width() / 2, 29);
        Orv::Testing::xdotool({u"mousemove"_s, QString::number(prompt.x()),
                               QString::number(prompt.y()), u"click"_s, u"2"_s});
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(4), (QStringList{copied, selected}), 30000);
        QVERIFY(pastesLogged(2));
        QCOMPARE(session.errors.read().count("orv paste types: "), 2);
        QCOMPARE(session.errors.read().count("orv paste: shortcut Ctrl+V"), 1);
        QCOMPARE(claude.runsStarted(), 4);
        QVERIFY(session.quit());
    }

    // A conversation stored with Orv's agent: "agents", Tab, Down to "Recent
    // Conversations", Return; Return on the stored conversation enters the
    // agent's mode, where the tool resumes it.
    void agentsListAndHistory() {
        AgentSession session;
        session.claude.setScript("wait-eof\n");
        const QUuid stored = Orv::Testing::sessionID(42);
        QVERIFY(session.makeFolders());
        {
            Orv::SessionIndex index;
            Orv::Testing::indexSession(index, stored, Orv::Testing::claudeAgent());
            index.save();
            Orv::JsonFileStore::flushAllAndWait();
        }
        Orv::Testing::writeTranscript(stored, u"Fix the build"_s,
                                      QDateTime::currentDateTimeUtc().addSecs(-60));
        // Only the Agents row answers "agents" at the root.
        QVERIFY(session.start(true));
        QVERIFY(Orv::Testing::pressWhenHeld([&] { session.user.press(launcherDefault); },
                                            session.orv, session.errors));
        QVERIFY(QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(session.pid()); }, 30000));
        const int searchBarHeight = session.panelHeight();
        QVERIFY2(searchBarHeight > 0, "the shown panel has no shape");
        constexpr int statusRowHeight = 42;
        const auto showsRows = [&] {
            return session.panelHeight() > searchBarHeight + statusRowHeight;
        };

        typeText(u"agents"_s);
        QVERIFY(QTest::qWaitFor(showsRows, 30000));
        const int rootHeight = session.panelHeight();
        pressKey(u"Tab"_s);
        // Claude, Codex, Grok and "Recent Conversations": taller than the
        // root's one row.
        QVERIFY(QTest::qWaitFor([&] { return session.panelHeight() > rootHeight; }, 30000));
        const int agentsHeight = session.panelHeight();
        Orv::Testing::xdotool({u"key"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        // The History's one conversation.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const int height = session.panelHeight();
                return height != agentsHeight && height > searchBarHeight + statusRowHeight;
            },
            30000));
        QVERIFY(!session.claude.hasRun(1));
        pressKey(u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(session.claude.hasRun(1), 30000);
        QCOMPARE(session.claude.argumentAfter(1, u"--resume"_s),
                 stored.toString(QUuid::WithoutBraces).toLower());
        QCOMPARE(session.claude.argumentAfter(1, u"--agent"_s), u"orv-claude"_s);
        QVERIFY(session.quit());
    }

    // The launcher window is shaped to its card; on a server without a
    // compositing manager a shape taller than the card shows the window's
    // empty pixels (black) below it. Over a one-colour window: the agent's
    // mode shows its conversation tabs under the search bar, an answer
    // lengthens the card, a new tab shortens it, and leaving the mode takes
    // the tabs away. After each, the screen shows the window under the
    // launcher right below the card, and the card ends where the shape does.
    void conversationTabsLeaveNothingBelowTheCard() {
        const QColor under(0x2e, 0x8b, 0x57);
        AgentSession session;
        QProcess backdrop;
        const Orv::Testing::ProcessReaper backdropReaper{backdrop};
        QVERIFY(Orv::Testing::showBackdrop(backdrop, session.user, under));
        session.claude.setScript(answerOnce);
        QVERIFY(session.start(true));
        QVERIFY(session.openClaudeMode());
        QTRY_VERIFY_WITH_TIMEOUT(session.claude.hasRun(1), 30000);
        const quint32 window = Orv::Testing::launcherWindow(session.pid());
        QCOMPARE(Orv::Testing::windowFrame(window).size(), QSize(680, 520));
        // The panel may lie at the screen's edge.
        const QRect frame = Orv::Testing::insideBackdrop(Orv::Testing::windowFrame(window));
        // Waits until the card is drawn as `height` wants it with nothing of
        // the window below it; `state` names it in a failure.
        int cardHeight = 0;
        const auto showsOnlyTheCard = [&](const std::function<bool(int)>& height,
                                          const char* state) {
            Orv::Testing::ShownLauncher shown;
            int shapedHeight = 0;
            if (QTest::qWaitFor(
                    [&] {
                        shapedHeight = Orv::Testing::shapedHeight(window);
                        shown = Orv::Testing::ShownLauncher::read(session.user, frame, under);
                        return height(shown.cardBottom) && shown.onlyTheCard(shapedHeight);
                    },
                    30000)) {
                cardHeight = shown.cardBottom;
                return true;
            }
            qWarning("%s: %s", state, qPrintable(shown.describe(shapedHeight)));
            return false;
        };

        // The search bar, the tabs (30 high) and the new conversation's rows.
        QVERIFY(showsOnlyTheCard([](int height) { return height > 62 + 30 + 42; },
                                 "the tabs over a new conversation"));
        const int newConversation = cardHeight;
        typeText(u"hello"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(session.claude.claudePrompts(1), QStringList{u"hello"_s}, 30000);
        QVERIFY(QTest::qWaitFor(
            [&] {
                pressKey(u"ctrl+shift+c"_s);
                return clipboardText().contains(u"Done"_s);
            },
            30000));
        QVERIFY(
            showsOnlyTheCard([&](int height) { return height > newConversation; }, "an answer"));
        const int answered = cardHeight;
        pressKey(u"ctrl+t"_s);
        QTRY_VERIFY_WITH_TIMEOUT(session.claude.hasRun(2), 30000);
        QVERIFY(showsOnlyTheCard([&](int height) { return height > 0 && height < answered; },
                                 "a new tab"));
        const int newTab = cardHeight;
        pressKey(u"Escape"_s);
        QVERIFY(showsOnlyTheCard([&](int height) { return height > 0 && height < newTab; },
                                 "the mode left"));
        QVERIFY(session.quit());
    }
};

ORV_GUI_TEST_MAIN(OrvAgentEndToEndTest)
#include "tst_OrvAgentEndToEnd.moc"
