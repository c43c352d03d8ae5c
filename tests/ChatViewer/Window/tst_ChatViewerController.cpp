// SPDX-License-Identifier: GPL-3.0-or-later
// The chat viewer's controller, offscreen, over the real service, a history
// the test releases and the fake `claude` tool: one window for every show,
// hand-offs into the same and into another folder, what a close ends, and
// where the window comes back.

#include "ChatViewer/Window/ChatViewerController.h"
#include "ChatViewer/Window/ChatViewerFrame.h"
#include "ChatViewerFixture.h"
#include "Conversation/ConversationServices.h"
#include "Core/Async/Async.h"
#include "Core/Settings/WindowFrameStore.h"
#include "Core/Storage/StoreFolder.h"
#include "EventLoop.h"
#include "FakeAgentTool.h"
#include "OffscreenWindowNotices.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "QmlViewFixture.h"
#include "StoreFiles.h"
#include "ViewKit/ViewKitServices.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ChatViewerPlugin)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Orv::AgentEvent;
using Orv::ChatHistoryEntry;
using Orv::ChatViewerController;
using Orv::ChatViewerHandoff;
using Orv::ChatViewerServices;
using Orv::WorkspaceCWD;
using Orv::Testing::chatSessionID;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::projectFolder;
using Orv::Testing::ReleasableChatHistoryRepository;
using Orv::Testing::waitUntil;

namespace {

// The tool stays until its input ends.
const QByteArray idle = "wait-eof\nexit 0\n";

// The window's one 1920 × 1080 screen, whose y-up origin lies at Qt's
// (0, 1080).
constexpr double screenHeight = 1080;

// A controller over a private home and the fake tool, with conversation 1
// of "orv-claude" stored in "project" and conversation 2 in "other".
struct Viewer {
    Viewer() {
        QDir().mkpath(QDir::home().filePath(u".claude"_s));
        tool.setScript(idle);
        screens.setScreens({Orv::ScreenDescription{1, QRectF(0, 0, 1920, screenHeight),
                                                   QRectF(0, 0, 1920, screenHeight - 30)}});
        screens.setOriginInQt(QPointF(0, screenHeight));
        eventTime.time = 4242;
        store(1, project);
        store(2, other);
    }

    ~Viewer() {
        // The window and its runner go first; their tools finish in the
        // reaper, which waits for them so no child outlives the test.
        controller.reset();
        waitUntil([this] { return reaper.count() == 0; });
    }

    // Conversation `number`, stored in `folder` and listed there.
    void store(int number, const WorkspaceCWD& folder) {
        const Orv::Agent& agent = agents.at(0);
        index.setEntry(Orv::SessionIndex::sessionKey(chatSessionID(number)),
                       Orv::SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName,
                                              clock.now().addDays(-1)});
        history().transcripts.insert(
            chatSessionID(number),
            {AgentEvent::make(AgentEvent::UserMessage{u"Why?"_s, clock.now()}),
             AgentEvent::make(AgentEvent::AssistantText{u"Because."_s, clock.now()})});
        ChatHistoryEntry entry;
        entry.summary.id = chatSessionID(number);
        entry.summary.firstPrompt = u"Why?"_s;
        entry.summary.startedAt = clock.now().addSecs(-600);
        entry.summary.lastEventAt = clock.now().addSecs(-60);
        entry.summary.turnCount = 1;
        entry.agent = agent;
        history().histories[folder.url].append(entry);
    }

    // The controller, the frame store read now.
    void make() {
        // What the last one held, before it goes with its controller.
        auto repository = std::make_unique<ReleasableChatHistoryRepository>();
        repository->histories = m_history->histories;
        repository->transcripts = m_history->transcripts;
        m_history = repository.get();
        controller.reset();
        frames = std::make_unique<Orv::WindowFrameStore>();
        controller = std::make_unique<ChatViewerController>(
            ChatViewerServices{std::move(repository), index,
                               [this](const QString& name) -> std::optional<Orv::Agent> {
                                   for (const Orv::Agent& agent : agents) {
                                       if (agent.claudeAgentName == name)
                                           return agent;
                                   }
                                   return std::nullopt;
                               },
                               reaper, clock, screens, windows, eventTime, *frames, layout,
                               [this](QQmlEngine& engine) {
                                   Orv::ViewKitServices::install(engine, icons);
                                   Orv::ConversationServices::install(engine, clipboard, clock);
                               }});
        // The home folder the controller starts in is read too.
        if (!history().histories.contains(controller->workspace().cwdURL()))
            history().histories.insert(controller->workspace().cwdURL(), {});
    }

    ReleasableChatHistoryRepository& history() { return *m_history; }
    Orv::ChatWorkspace& workspace() const { return controller->workspace(); }

    // Shows the window with `handoff` and waits until it is exposed and the
    // hand-off has done what it could.
    bool showAndSettle(std::optional<ChatViewerHandoff> handoff = std::nullopt) {
        QSignalSpy applied(controller.get(), &ChatViewerController::handoffApplied);
        controller->show(handoff);
        if (!QTest::qWaitForWindowExposed(controller->window()))
            return false;
        Orv::Testing::runPostedEvents();
        return !handoff || applied.size() == 1 || applied.wait(20000);
    }

    // Moves and sizes the window as the window manager would, and waits
    // until the window heard of it.
    bool moveWindow(const QRect& geometry) {
        QQuickView& window = *controller->window();
        QSignalSpy moved(&window, &QWindow::xChanged);
        window.setGeometry(geometry);
        return moved.size() > 0 || moved.wait(5000);
    }

    // The window's frame in y-up points.
    QRectF frame() const {
        return Orv::Screens::fromQt(QRectF(controller->window()->geometry()),
                                    QPointF(0, screenHeight));
    }

    Orv::Testing::OffscreenWindowNotices notices;
    Orv::Testing::StoreTestEnvironment environment;
    FakeAgentTool tool{"ORV_CLAUDE_PATH"};
    Orv::FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    Orv::SessionIndex index;
    Orv::ProcessReaper reaper;
    QList<Orv::Agent> agents{Orv::Testing::chatAgent(u"orv-claude"_s, u"Claude"_s)};
    WorkspaceCWD project = projectFolder(u"project"_s);
    WorkspaceCWD other = projectFolder(u"other"_s);
    Orv::FakeScreens screens;
    Orv::FakeWindowSystem windows;
    Orv::FakeUserEventTime eventTime;
    Orv::FakeKeyboardLayout layout = Orv::FakeKeyboardLayout::usEnglish();
    Orv::FakeClipboard clipboard;
    std::shared_ptr<const Orv::DesktopIcons> icons = std::make_shared<Orv::FakeDesktopIcons>();
    std::unique_ptr<Orv::WindowFrameStore> frames;

private:
    // The answers before the first controller is made, then its repository.
    ReleasableChatHistoryRepository m_initial;
    ReleasableChatHistoryRepository* m_history = &m_initial;

public:
    // Last: it goes before everything it was made with.
    std::unique_ptr<ChatViewerController> controller;
};

ChatViewerHandoff handoff(int number, const WorkspaceCWD& folder) {
    return ChatViewerHandoff{chatSessionID(number), folder};
}

} // namespace

class ChatViewerControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A second show raises the window the first one built, each time asking
    // the window manager for the keyboard with the user's last event time.
    void twoShowsBuildOneWindow() {
        Viewer viewer;
        viewer.make();
        QVERIFY(!viewer.controller->window());
        QVERIFY(viewer.showAndSettle());
        QQuickView* window = viewer.controller->window();
        QVERIFY(window);
        QCOMPARE(window->title(), u"Chat Viewer"_s);
        QCOMPARE(window->minimumSize(), QSize(900, 600));
        QVERIFY(window->rootObject());
        QCOMPARE(window->rootObject()->objectName(), u"orv.chatViewer.view"_s);
        // The workspace starts in the home folder.
        QCOMPARE(viewer.workspace().cwdURL(), QUrl::fromLocalFile(QDir::homePath()));

        QVERIFY(viewer.showAndSettle());
        QCOMPARE(viewer.controller->window(), window);
        const quintptr id = window->winId();
        QCOMPARE(viewer.windows.activations(),
                 (QList<Orv::FakeWindowSystem::Activation>{{id, 4242}, {id, 4242}}));
    }

    // The launch readies the window ahead, hidden and without reading the
    // history: the view made then is the one the first show puts up, with
    // the handed-over conversation in it. A show before the preparation
    // ended finishes the view at once; nothing the preparation started
    // makes a second one later.
    void aPreparedWindowIsTheOneShown_data() {
        QTest::addColumn<bool>("waitsForPreparation");
        QTest::newRow("prepared") << true;
        QTest::newRow("shown before the preparation ended") << false;
    }
    void aPreparedWindowIsTheOneShown() {
        QFETCH(bool, waitsForPreparation);
        Viewer viewer;
        viewer.make();
        viewer.controller->prepare();
        QQuickView* window = viewer.controller->window();
        QVERIFY(window);
        QQuickItem* prepared = nullptr;
        if (waitsForPreparation) {
            QVERIFY(waitUntil([&] { return window->rootObject(); }));
            prepared = window->rootObject();
            QVERIFY(!window->isVisible());
            QVERIFY(viewer.history().calls().isEmpty());
        }

        QVERIFY(viewer.showAndSettle(handoff(2, viewer.other)));
        QCOMPARE(viewer.controller->window(), window);
        QVERIFY(window->isVisible());
        QQuickItem* view = window->rootObject();
        QVERIFY(view);
        if (prepared)
            QCOMPARE(view, prepared);
        QVERIFY(waitUntil([&] { return viewer.tool.hasRun(1); }));
        QCOMPARE(viewer.tool.argumentAfter(1, u"--resume"_s),
                 chatSessionID(2).toString(QUuid::WithoutBraces));
        QTRY_COMPARE(Orv::Testing::findItems(view, u"orv.chatViewer.transcript"_s).size(), 1);
        QTRY_COMPARE(viewer.workspace().history().size(), 1);

        Orv::Testing::runPostedEvents();
        QCOMPARE(window->rootObject(), view);
        QCOMPARE(Orv::Testing::findItems(window->contentItem(), u"orv.chatViewer.view"_s),
                 QList<QQuickItem*>{view});
        QVERIFY(viewer.showAndSettle());
        QCOMPARE(window->rootObject(), view);
    }

    // The program may end while the view is still compiling: the
    // controller goes without the compile's end reaching the window it is
    // dropping (the engine's shutdown reports that end).
    void goneWhileTheViewCompiles() {
        Viewer viewer;
        viewer.make();
        viewer.controller->prepare();
        QPointer<QQuickView> window = viewer.controller->window();
        QVERIFY(window);
        viewer.controller.reset();
        Orv::Testing::runPostedEvents();
        QVERIFY(!window);
    }

    // With the window up, a hand-off into its folder opens the conversation
    // and reads only its transcript; one into another folder moves there,
    // reads that folder's history, then opens. The tool resumes it.
    void handoffOpensTheConversation_data() {
        QTest::addColumn<bool>("sameFolder");
        QTest::newRow("same folder") << true;
        QTest::newRow("another folder") << false;
    }
    void handoffOpensTheConversation() {
        QFETCH(bool, sameFolder);
        Viewer viewer;
        viewer.make();
        QVERIFY(viewer.showAndSettle());
        Orv::startTask([&](Orv::CancellationToken) -> QCoro::Task<> {
            co_await viewer.controller->service().switchCWD(viewer.project);
        });
        QTRY_COMPARE(viewer.workspace().history().size(), 1);
        const qsizetype before = viewer.history().calls().size();

        const WorkspaceCWD folder = sameFolder ? viewer.project : viewer.other;
        const int number = sameFolder ? 1 : 2;
        QVERIFY(viewer.showAndSettle(handoff(number, folder)));
        const auto calls = viewer.history().calls().mid(before);
        QCOMPARE(calls.size(), sameFolder ? 1 : 2);
        if (!sameFolder) {
            QVERIFY(!calls.at(0).events);
            QCOMPARE(calls.at(0).cwd, viewer.other);
        }
        QVERIFY(calls.constLast().events);
        QCOMPARE(calls.constLast().sessionID, chatSessionID(number));
        QCOMPARE(calls.constLast().cwd, folder);

        QCOMPARE(viewer.workspace().cwd(), folder);
        QCOMPARE(viewer.workspace().history().size(), 1);
        QVERIFY(viewer.workspace().activeSession());
        QCOMPARE(viewer.workspace().activeSession()->claudeSessionUUID(), chatSessionID(number));
        QVERIFY(waitUntil([&] { return viewer.tool.hasRun(1); }));
        QCOMPARE(viewer.tool.argumentAfter(1, u"--resume"_s),
                 chatSessionID(number).toString(QUuid::WithoutBraces));
        QCOMPARE(viewer.tool.workingFolder(1), folder.url.toLocalFile());
    }

    // Closing the window hides it and ends the tool's input; the next show
    // without a hand-off brings back the same window in the same folder,
    // with no conversation open.
    void closeEndsTheConversation() {
        Viewer viewer;
        viewer.make();
        QVERIFY(viewer.showAndSettle(handoff(2, viewer.other)));
        QVERIFY(waitUntil([&] { return viewer.tool.hasRun(1); }));
        QQuickView* window = viewer.controller->window();

        QVERIFY(!window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(!viewer.workspace().activeSession());
        QVERIFY(!viewer.controller->service().hasRunner());
        QVERIFY(waitUntil([&] { return viewer.tool.inputEnded(1); }));

        QVERIFY(viewer.showAndSettle());
        QCOMPARE(viewer.controller->window(), window);
        QVERIFY(window->isVisible());
        QVERIFY(!viewer.workspace().activeSession());
        QCOMPARE(viewer.workspace().cwd(), viewer.other);
        QTRY_COMPARE(viewer.workspace().history().size(), 1);
        QCOMPARE(viewer.tool.runsStarted(), 1);
    }

    // A close while the hand-off still waits for a read: when the read comes
    // back nothing opens and no tool starts; a close during the new folder's
    // history read stops the hand-off before it reads the transcript.
    void closeDuringAHandoffStartsNothing_data() {
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<int>("closeAtCall");
        QTest::addColumn<bool>("transcriptRead");
        // Call 0 is the history read of the window coming up.
        QTest::newRow("same folder, reading the transcript") << true << 1 << true;
        QTest::newRow("another folder, reading its history") << false << 1 << false;
        QTest::newRow("another folder, reading the transcript") << false << 2 << true;
    }
    void closeDuringAHandoffStartsNothing() {
        QFETCH(bool, sameFolder);
        QFETCH(int, closeAtCall);
        QFETCH(bool, transcriptRead);
        Viewer viewer;
        const WorkspaceCWD home{QUrl::fromLocalFile(QDir::homePath())};
        viewer.store(3, home);
        viewer.make();
        ReleasableChatHistoryRepository& history = viewer.history();
        history.holdAnswers = true;
        QSignalSpy applied(viewer.controller.get(), &ChatViewerController::handoffApplied);
        viewer.controller->show(sameFolder ? handoff(3, home) : handoff(2, viewer.other));
        QVERIFY(QTest::qWaitForWindowExposed(viewer.controller->window()));
        // The reads before the one the close meets answer as they come.
        QVERIFY(waitUntil([&] {
            for (qsizetype call = 0;
                 call < std::min<qsizetype>(history.calls().size(), closeAtCall); ++call)
                history.release(call);
            return history.calls().size() > closeAtCall;
        }));
        QCOMPARE(history.calls().at(closeAtCall).events, transcriptRead);

        viewer.controller->window()->close();
        history.holdAnswers = false;
        for (qsizetype call = 0; call < history.calls().size(); ++call)
            history.release(call);
        QVERIFY(applied.size() == 1 || applied.wait(20000));
        Orv::Testing::runPostedEvents();

        QVERIFY(!viewer.workspace().activeSession());
        QVERIFY(!viewer.controller->service().hasRunner());
        qsizetype transcriptReads = 0;
        for (const auto& call : history.calls())
            transcriptReads += call.events ? 1 : 0;
        QCOMPARE(transcriptReads, transcriptRead ? 1 : 0);
        QCOMPARE(viewer.tool.runsStarted(), 0);
    }

    // A frame kept from an earlier run comes back when it is sound and meets
    // a screen; otherwise the window opens at 1200 × 800.
    void aKeptFrameComesBackOnlyWhenSound_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRectF>("expected");
        const auto kept = [](const char* frame) -> QByteArray {
            return QByteArray(R"({"orv.chatViewer":)") + frame + "}";
        };
        const QRectF fresh(-1, -1, 1200, 800);
        QTest::newRow("none") << QByteArray() << fresh;
        QTest::newRow("on the screen") << kept(R"({"x":100,"y":120,"width":1000,"height":700})")
                                       << QRectF(100, 120, 1000, 700);
        QTest::newRow("partly on the screen")
            << kept(R"({"x":1500,"y":120,"width":1000,"height":700})")
            << QRectF(1500, 120, 1000, 700);
        QTest::newRow("on a monitor gone since")
            << kept(R"({"x":2500,"y":120,"width":1000,"height":700})") << fresh;
        QTest::newRow("smaller than allowed")
            << kept(R"({"x":100,"y":120,"width":800,"height":500})") << fresh;
        QTest::newRow("negative size")
            << kept(R"({"x":100,"y":120,"width":-1000,"height":700})") << fresh;
        QTest::newRow("huge") << kept(R"({"x":100,"y":120,"width":1e12,"height":700})") << fresh;
        QTest::newRow("another window's only")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":100,"y":120,"width":1000,"height":700}})")
            << fresh;
        QTest::newRow("unreadable") << QByteArray("{\"orv.chatViewer\": [") << fresh;
    }
    void aKeptFrameComesBackOnlyWhenSound() {
        QFETCH(QByteArray, file);
        QFETCH(QRectF, expected);
        Viewer viewer;
        const QString path = Orv::StoreFolder::filePath(u"window-frames.json");
        if (!file.isEmpty())
            QVERIFY(Orv::Testing::writeFileBytes(path, file));
        viewer.make();
        QVERIFY(viewer.showAndSettle());
        if (expected.x() < 0)
            QCOMPARE(viewer.frame().size(), expected.size());
        else
            QCOMPARE(viewer.frame(), expected);
    }

    // A move is kept half a second after the last one, in y-up points, and
    // comes back on the next run; an unreadable file it replaces is moved
    // aside first.
    void aMoveIsKeptForTheNextRun_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("unreadable file") << QByteArray("{\"orv.chatViewer\": [");
    }
    void aMoveIsKeptForTheNextRun() {
        QFETCH(QByteArray, file);
        Viewer viewer;
        const QString path = Orv::StoreFolder::filePath(u"window-frames.json");
        if (!file.isEmpty()) {
            QVERIFY(Orv::Testing::writeFileBytes(path, file));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^orv: could not read .*window-frames\\.json; "
                                                    u"moved it to .*\\.unreadable$"_s));
        }
        viewer.make();
        QVERIFY(viewer.showAndSettle());
        const std::optional<QRectF> before = viewer.frames->frame(u"orv.chatViewer"_s);

        QVERIFY(viewer.moveWindow(QRect(100, 200, 1000, 700)));
        viewer.clock.advance(300ms);
        QVERIFY(viewer.moveWindow(QRect(120, 200, 1000, 700)));
        viewer.clock.advance(499ms);
        QCOMPARE(viewer.frames->frame(u"orv.chatViewer"_s), before);
        viewer.clock.advance(1ms);
        const QRectF moved(120, screenHeight - 200 - 700, 1000, 700);
        QCOMPARE(viewer.frames->frame(u"orv.chatViewer"_s), std::optional(moved));
        Orv::Testing::finishTurnAndWrites();
        if (!file.isEmpty())
            QCOMPARE(Orv::Testing::readFileBytes(path + u".unreadable"_s), file);

        viewer.make();
        QVERIFY(viewer.showAndSettle());
        QCOMPARE(viewer.frame(), moved);
    }

    // The program's end keeps a move whose half second has not passed.
    void theEndKeepsAWaitingMove() {
        Viewer viewer;
        viewer.make();
        QVERIFY(viewer.showAndSettle());
        QVERIFY(viewer.moveWindow(QRect(300, 200, 1000, 700)));
        viewer.controller->keepFrameNow();
        QCOMPARE(viewer.frames->frame(u"orv.chatViewer"_s),
                 std::optional(QRectF(300, screenHeight - 200 - 700, 1000, 700)));
    }
};

ORV_GUI_TEST_MAIN(ChatViewerControllerTest)
#include "tst_ChatViewerController.moc"
