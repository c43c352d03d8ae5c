// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display with the chat viewer, as a person uses it:
// a conversation begun in the launcher's Claude mode moves to the chat
// viewer with Ctrl+Shift+E, where the `claude` tool (the fake) resumes it
// once the launcher's tool has ended.

#include "AgentModeFixture.h"
#include "OrvAgentSession.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

using namespace Qt::StringLiterals;
using Orv::Testing::FakeAgentTool;

namespace {

using Orv::Testing::answerOnce;
using Orv::Testing::pressKey;
using Orv::Testing::typeText;

// The title of the window that has the keyboard as the window manager
// reports it (`_NET_ACTIVE_WINDOW`); empty when none has.
QString activeWindowName() {
    return QString::fromUtf8(
        Orv::Testing::toolOutput(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s})
            .trimmed());
}

// `orv` started for a recording in a fresh home with the fake `claude`; it
// shows the Claude mode and says so on its standard output.
struct ChatViewerSession : Orv::Testing::OrvAgentSession {
    QByteArray output;

    // Starts `orv` in the Claude mode and waits until it says the panel is
    // up and the panel has the keyboard.
    bool startInClaudeMode() {
        if (!makeFolders())
            return false;
        orv.setProcessEnvironment(Orv::Testing::orvProcessEnvironment(home));
        orv.start(QStringLiteral(ORV_EXECUTABLE),
                  {u"--uitest-recording-mode"_s, u"--uitest-open-claude"_s});
        if (!orv.waitForStarted())
            return false;
        const bool ready = QTest::qWaitFor(
            [&] {
                errors.read();
                output += orv.readAllStandardOutput();
                return output.contains("=== ORV RECORDING READY ===\n");
            },
            90000);
        return ready &&
               QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(orv.processId()); }, 30000);
    }
};

} // namespace

class OrvChatViewerEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    // "hello" and Return in the Claude mode; once the answer is in,
    // Ctrl+Shift+E: the panel hides and the launcher's tool input ends, the
    // "Chat Viewer" window becomes the active one, and its tool resumes the
    // conversation, started only after the launcher's tool exited.
    void handoffResumes() {
        ChatViewerSession session;
        FakeAgentTool& claude = session.claude;
        claude.setScript(answerOnce);
        QVERIFY(session.startInClaudeMode());
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(1), 30000);
        const QString conversation = claude.argumentAfter(1, u"--session-id"_s);
        QVERIFY(!conversation.isEmpty());

        typeText(u"hello"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(1), QStringList{u"hello"_s}, 30000);
        // The answer is in once the panel's conversation holds it: copying
        // again until the clipboard has it waits on that.
        QVERIFY(QTest::qWaitFor(
            [&] {
                pressKey(u"ctrl+shift+c"_s);
                return Orv::Testing::clipboardText().contains("Done");
            },
            30000));
        // What the `claude` tool keeps of the conversation, as it would have
        // written it by now.
        Orv::Testing::writeTranscript(QUuid(conversation), u"hello"_s,
                                      QDateTime::currentDateTimeUtc());

        pressKey(u"ctrl+shift+e"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.inputEnded(1), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Orv::Testing::launcherWindow(session.orv.processId()), 0u, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Chat Viewer"_s, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(2), 30000);
        QCOMPARE(claude.argumentAfter(2, u"--resume"_s), conversation);
        QVERIFY(claude.exitMark(1).has_value());
        QVERIFY(claude.writtenAt(2, "pid") >= claude.writtenAt(1, "exit"));
        QCOMPARE(claude.runsStarted(), 2);
        QVERIFY(session.quit());
    }
};

ORV_GUI_TEST_MAIN(OrvChatViewerEndToEndTest)
#include "tst_OrvChatViewerEndToEnd.moc"
