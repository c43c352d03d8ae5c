// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display with the chat viewer, as a person uses it:
// a conversation begun in the launcher's Claude mode moves to the chat
// viewer with Ctrl+Shift+E, where the `claude` tool (the fake) resumes it
// once the launcher's tool has ended; a prompt sent after the viewer's tool
// ended starts it again; Ctrl+N and a click on the sidebar change the
// conversation; the input bar's formatting keys reach the tool's input under
// a US and a German layout.

#include "AgentModeFixture.h"
#include "Core/Storage/JsonFileStore.h"
#include "OrvAgentSession.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

using namespace Qt::StringLiterals;
using Orv::Testing::FakeAgentTool;

namespace {

using Orv::Testing::answerOnce;
using Orv::Testing::pressKey;
using Orv::Testing::typeText;

// A tool that answers the one prompt it reads ("Done") and exits at once,
// as a `claude` that crashed after its answer would.
const QByteArray answerOnceThenExit =
    "wait-lines 1\n" + Orv::Testing::claudeAnswerLines("Done") + "exit 0\n";

// A tool that answers each of two prompts, then waits for the end of its
// input.
const QByteArray answerTwice = "wait-lines 1\n" + Orv::Testing::claudeAnswerLines("One") +
                               "wait-lines 2\n" + Orv::Testing::claudeAnswerLines("Two") +
                               "wait-eof\n";

// The id of the window that has the keyboard as the window manager reports
// it (`_NET_ACTIVE_WINDOW`); 0 when none has.
quint32 activeWindow() {
    return Orv::Testing::toolOutput(u"xdotool"_s, {u"getactivewindow"_s}).trimmed().toUInt();
}

// The title of the window that has the keyboard as the window manager
// reports it; empty when none has.
QString activeWindowName() {
    return QString::fromUtf8(
        Orv::Testing::toolOutput(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s})
            .trimmed());
}

// Clicks the left button at `point` of the screen, through XTest.
void clickAt(QPoint point) {
    // No "--sync": it waits for a motion that never comes when the pointer
    // is there already.
    Orv::Testing::xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y()),
                           u"click"_s, u"1"_s});
}

// The chat viewer's sidebar is 260 wide; its rows start under the "History"
// line (the 25-high pencil, 8 above and below), a hairline, the list's 4 of
// margin and the agent's section title (a 13-high line, 10 above and 4
// below); each row is two lines (16 and 13 high, 3 apart) and 12 of padding.
constexpr int sidebarWidth = 260;
constexpr int sidebarRowsTop = 8 + 25 + 8 + 1 + 4 + 10 + 13 + 4;
constexpr int sidebarRowHeight = 16 + 3 + 13 + 12;

// Where the sidebar's row `row` of the first section lies on the screen, for
// a chat viewer whose client area is `window` (root coordinates).
QPoint sidebarRowPoint(const QRect& window, int row) {
    return window.topLeft() +
           QPoint(sidebarWidth / 2, sidebarRowsTop + row * sidebarRowHeight + sidebarRowHeight / 2);
}

// Where the input bar's prompt field lies on the screen, for a chat viewer
// whose client area is `window`: beside the sidebar, its one 26-high line 10
// above the 22-high status bar at the bottom.
QPoint promptFieldPoint(const QRect& window) {
    return window.topLeft() + QPoint(sidebarWidth + (window.width() - sidebarWidth) / 2,
                                     window.height() - 22 - 10 - 13);
}

// `window`'s frame on the screen with the decorations the window manager
// put around it (`_NET_FRAME_EXTENTS`); empty before it framed the window.
QRect decoratedFrame(quint32 window) {
    const QByteArray extents = Orv::Testing::toolOutput(
        u"xprop"_s, {u"-id"_s, QString::number(window), u"_NET_FRAME_EXTENTS"_s});
    static const QRegularExpression numbers(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_s);
    const QRegularExpressionMatch match = numbers.match(QString::fromUtf8(extents));
    if (!match.hasMatch())
        return {};
    // Left, right, top and bottom.
    return Orv::Testing::windowFrame(window).marginsAdded(
        QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                 match.captured(4).toInt()));
}

// Whether anything is drawn on the screen around `point` (a line of text
// through it): the pixels of the strip there are not all of one colour.
bool drawnAround(QPoint point) {
    const QImage strip = QGuiApplication::primaryScreen()
                             ->grabWindow(0, point.x() - 100, point.y() - 8, 200, 16)
                             .toImage();
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            if (strip.pixel(x, y) != strip.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// `orv` started for a recording in a fresh home with the fake `claude`; it
// shows the Claude mode and says so on its standard output.
struct ChatViewerSession : Orv::Testing::OrvAgentSession {
    QByteArray output;
    // The chat viewer's window, once it is up.
    quint32 viewer = 0;

    // Starts `orv` in the Claude mode and waits until it says the panel is
    // up, the panel has the keyboard and the mode's tool, run 1, started.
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
               QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(orv.processId()); }, 30000) &&
               QTest::qWaitFor([&] { return claude.hasRun(1); }, 30000);
    }

    // Ctrl+Shift+E in the Claude mode, whose tool is run `launcherRun`: the
    // launcher's tool input ends, the panel hides, the "Chat Viewer" window
    // becomes the active one and its own tool, the next run, starts.
    void openChatViewer(int launcherRun = 1) {
        pressKey(u"ctrl+shift+e"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.inputEnded(launcherRun), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Orv::Testing::launcherWindow(orv.processId()), 0u, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), u"Chat Viewer"_s, 30000);
        viewer = activeWindow();
        // The whole window can be reached, its title bar included, once the
        // window manager has framed it.
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(workArea.contains(decoratedFrame(viewer)), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(launcherRun + 1), 30000);
    }

    // The chat viewer's client area on the screen.
    QRect viewerFrame() const { return Orv::Testing::windowFrame(viewer); }

    // Clicks into the input bar's prompt field, as a person does before
    // typing: the bar never takes the keyboard by itself.
    void clickPromptField() const { clickAt(promptFieldPoint(viewerFrame())); }
};

bool setLayout(const QString& layout) {
    return QProcess::execute(u"setxkbmap"_s, {u"-layout"_s, layout}) == 0;
}

} // namespace

class OrvChatViewerEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    // Every case but one types on a US layout, the display's own.
    void cleanup() { QVERIFY(setLayout(u"us"_s)); }

    // "hello" and Return in the Claude mode; once the answer is in,
    // Ctrl+Shift+E: the panel hides and the launcher's tool input ends, the
    // "Chat Viewer" window becomes the active one, and its tool resumes the
    // conversation, started only after the launcher's tool exited.
    void handoffResumes() {
        ChatViewerSession session;
        FakeAgentTool& claude = session.claude;
        claude.setScript(answerOnce);
        QVERIFY(session.startInClaudeMode());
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

        session.openChatViewer();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(claude.argumentAfter(2, u"--resume"_s), conversation);
        QVERIFY(claude.exitMark(1).has_value());
        QVERIFY(claude.writtenAt(2, "pid") >= claude.writtenAt(1, "exit"));
        QCOMPARE(claude.runsStarted(), 2);
        QVERIFY(session.quit());
    }

    // The launcher's fresh conversation handed over; in the chat viewer the
    // tool answers the first prompt and exits. The second prompt starts a
    // new tool that resumes the conversation, and reaches it.
    void sendAfterToolEnded() {
        ChatViewerSession session;
        FakeAgentTool& claude = session.claude;
        claude.setScript(answerOnce);
        claude.setScript(answerOnceThenExit, 2);
        QVERIFY(session.startInClaudeMode());
        const QString conversation = claude.argumentAfter(1, u"--session-id"_s);
        QVERIFY(!conversation.isEmpty());
        session.openChatViewer();
        if (QTest::currentTestFailed())
            return;
        // Never answered, so the viewer's tool starts it under its id.
        QCOMPARE(claude.argumentAfter(2, u"--session-id"_s), conversation);

        session.clickPromptField();
        typeText(u"first"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(2), QStringList{u"first"_s}, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(claude.exitMark(2).has_value(), 30000);
        // `orv` has taken the tool's end once the process is gone: it reaps
        // its own children.
        QTRY_VERIFY_WITH_TIMEOUT(!FakeAgentTool::processExists(claude.pid(2)), 30000);
        QVERIFY(!claude.hasRun(3));

        typeText(u"second"_s);
        pressKey(u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(3), 30000);
        QCOMPARE(claude.argumentAfter(3, u"--resume"_s), conversation);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(3), QStringList{u"second"_s}, 30000);
        QCOMPARE(claude.claudePrompts(2), QStringList{u"first"_s});
        QVERIFY(session.quit());
    }

    // Two stored conversations of Orv's agent; the launcher reopens the
    // newer one, which moves to the chat viewer. Ctrl+N there starts a new
    // conversation, its tool under a new id; a click on the older one in the
    // sidebar opens it, its tool resuming it.
    void sidebarAndNewChat() {
        ChatViewerSession session;
        FakeAgentTool& claude = session.claude;
        claude.setScript(answerOnce);
        const QUuid older = Orv::Testing::sessionID(1);
        const QUuid newer = Orv::Testing::sessionID(2);
        QVERIFY(session.makeFolders());
        {
            Orv::SessionIndex index;
            for (const QUuid& id : {older, newer})
                Orv::Testing::indexSession(index, id, Orv::Testing::claudeAgent());
            index.save();
            Orv::JsonFileStore::flushAllAndWait();
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Orv::Testing::writeTranscript(older, u"Older question"_s, now.addSecs(-3600));
        Orv::Testing::writeTranscript(newer, u"Newer question"_s, now.addSecs(-60));
        const auto idText = [](const QUuid& id) { return id.toString(QUuid::WithoutBraces); };

        QVERIFY(session.startInClaudeMode());
        QCOMPARE(claude.argumentAfter(1, u"--resume"_s), idText(newer));
        session.openChatViewer();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(claude.argumentAfter(2, u"--resume"_s), idText(newer));

        pressKey(u"ctrl+n"_s);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(3), 30000);
        const QString started = claude.argumentAfter(3, u"--session-id"_s);
        QVERIFY(!started.isEmpty());
        QVERIFY(started != idText(older) && started != idText(newer));
        QVERIFY(claude.argumentAfter(3, u"--resume"_s).isEmpty());

        // The history lists the newer conversation first; the new one has no
        // transcript yet and is not listed.
        QPoint olderRow;
        const auto olderRowShown = [&] {
            olderRow = sidebarRowPoint(session.viewerFrame(), 1);
            return drawnAround(olderRow);
        };
        QTRY_VERIFY_WITH_TIMEOUT(olderRowShown(), 30000);
        clickAt(olderRow);
        QTRY_VERIFY_WITH_TIMEOUT(claude.hasRun(4), 30000);
        QCOMPARE(claude.argumentAfter(4, u"--resume"_s), idText(older));
        QCOMPARE(claude.runsStarted(), 4);
        QVERIFY(session.quit());
    }

    // In the chat viewer's prompt field, Ctrl+B, "x" and Return send
    // "**x**"; Ctrl+Shift+8, "y" and Return send "- y". The bullet key is
    // found by its place on the keyboard, so it works on a German layout,
    // where Shift+8 types "(".
    void formatAndSend_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("US") << u"us"_s;
        QTest::newRow("German") << u"de"_s;
    }
    void formatAndSend() {
        QFETCH(QString, layout);
        QVERIFY(setLayout(layout));
        ChatViewerSession session;
        FakeAgentTool& claude = session.claude;
        claude.setScript(answerOnce);
        claude.setScript(answerTwice, 2);
        QVERIFY(session.startInClaudeMode());
        session.openChatViewer();
        if (QTest::currentTestFailed())
            return;

        session.clickPromptField();
        pressKey(u"ctrl+b"_s);
        typeText(u"x"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(2), QStringList{u"**x**"_s}, 30000);
        pressKey(u"ctrl+shift+8"_s);
        typeText(u"y"_s);
        pressKey(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(claude.claudePrompts(2), (QStringList{u"**x**"_s, u"- y"_s}),
                                  30000);
        QVERIFY(session.quit());
    }
};

ORV_GUI_TEST_MAIN(OrvChatViewerEndToEndTest)
#include "tst_OrvChatViewerEndToEnd.moc"
