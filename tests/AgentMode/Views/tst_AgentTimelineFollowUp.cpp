// SPDX-License-Identifier: GPL-3.0-or-later
// The agent timeline on the X display while a conversation goes on: the fake
// `claude` answers a prompt and then a follow-up in one conversation, events
// arriving as fast as the tool writes them, and every event's row is drawn,
// newest first, none left out or left transparent.

#include "AgentMode/Results/AgentTimelineRowData.h"
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "Agents/Sessions/SessionRunnerCallbacks.h"
#include "Agents/WorkspaceCWD.h"
#include "Conversation/ConversationServices.h"
#include "Conversation/Transcript/AgentTimelineModel.h"
#include "Core/Process/ProcessReaper.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/ViewKitServices.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::QmlViewFixture;

namespace {

// One turn as `claude` writes it: the session start, a command it runs and
// its output, the answer and the turn's end, back to back.
QByteArray turn(const QByteArray& command, const QByteArray& output, const QByteArray& answer) {
    return R"(out {"type":"system","subtype":"init","model":"claude-sonnet-4-5","tools":["Bash"]}\n)"
           "\n"
           R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"tool_use","id":")" +
           command + R"(","name":"Bash","input":{"command":")" + command +
           R"("}}]}}\n)"
           "\n"
           R"(out {"type":"user","message":{"role":"user","content":[{"type":"tool_result","tool_use_id":")" +
           command + R"(","content":")" + output +
           R"("}]}}\n)"
           "\n" +
           Orv::Testing::claudeAnswerLines(answer);
}

// One drawn row: its event's id and the part of the frame it covers.
struct DrawnRow {
    QString eventID;
    QQuickItem* item = nullptr;
};

// The list's delegates from the top down.
QList<DrawnRow> drawnRows(QQuickItem* list) {
    QList<DrawnRow> rows;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    if (!content)
        return rows;
    for (QQuickItem* child : content->childItems()) {
        const QVariant event = child->property("event");
        if (event.isValid())
            rows.append({event.toMap().value(u"id"_s).toString(), child});
    }
    std::sort(rows.begin(), rows.end(),
              [](const DrawnRow& a, const DrawnRow& b) { return a.item->y() < b.item->y(); });
    return rows;
}

// Whether the frame shows something in `area` beside its background: a row
// left transparent is the bare background.
bool hasInk(const QImage& frame, const QRectF& area) {
    const QRect pixels =
        QRectF(area.topLeft() * frame.devicePixelRatio(), area.size() * frame.devicePixelRatio())
            .toAlignedRect()
            .intersected(frame.rect());
    int darkest = 255;
    int lightest = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const int gray = qGray(frame.pixel(x, y));
            darkest = std::min(darkest, gray);
            lightest = std::max(lightest, gray);
        }
    }
    return lightest - darkest > 60;
}

} // namespace

class AgentTimelineFollowUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
        // The scene graph orv draws with: the GPU's would load the GL driver,
        // whose allocations the leak check reports once it is unloaded.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    // A prompt, its answer, a follow-up and its answer: the timeline lists
    // every event of both turns, newest first, each row drawn.
    void followUpKeepsEveryRow() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript("wait-lines 1\n" +
                         turn("make test", "all 12 tests passed", "The build passed.") +
                         "wait-lines 2\n" + turn("make lint", "no findings", "Lint is clean.") +
                         "wait-eof\nexit 0\n");
        FakeClock clock;
        ProcessReaper reaper(clock);
        AgentSession session(Agent::codex(), clock);
        QTemporaryDir folder;
        ClaudeStreamRunner runner({u"orv-claude"_s, session.claudeSessionUUID(), false,
                                   WorkspaceCWD{QUrl::fromLocalFile(folder.path())}, u"sonnet"_s},
                                  sessionRunnerCallbacks(session, {}), reaper, clock);

        QmlViewFixture view;
        ViewKitServices::install(view.engine(), std::make_shared<FreedesktopIcons>());
        FakeClipboard clipboard;
        ConversationServices::install(view.engine(), clipboard, clock);
        const QVariantMap result{
            {u"rendererKey"_s, u"agentTimeline"_s},
            {u"rowData"_s, QVariant::fromValue(AgentTimelineRowData{.sessionPointer = &session})}};
        QVERIFY2(
            view.load(
                "import QtQuick\nimport Orv.AgentMode\n"
                "Rectangle { property var result\ncolor: \"white\"\n"
                "AgentTimelineView { anchors.fill: parent; result: parent.result; selected: true; "
                "maximumHeight: 1200 } }",
                {{u"result"_s, result}}, {680, 1200}),
            qPrintable(view.errors()));
        QQuickItem* list = view.find(u"orv.agent.timeline.list"_s);
        QVERIFY(list);
        auto* timeline =
            qobject_cast<AgentTimelineModel*>(list->property("model").value<QObject*>());

        QVERIFY(!runner.start());
        for (const QString& prompt : {u"Run the tests"_s, u"And the linter?"_s}) {
            session.beginRun(prompt);
            runner.send(prompt);
            QVERIFY(QTest::qWaitFor(
                [&] { return session.runs().last()->status() == AgentRunStatus::completed(); },
                20000));
        }
        if (!timeline)
            timeline = qobject_cast<AgentTimelineModel*>(list->property("model").value<QObject*>());
        QVERIFY(timeline);

        // Newest first: the follow-up's answer on top, the first prompt last.
        QStringList expectedIDs;
        for (const ChatTranscriptRow& row : timeline->rows())
            expectedIDs << row.event.eventID.toString(QUuid::WithoutBraces);
        // Each turn: the prompt, the session start, the command (its output
        // folded in), the answer and the turn's end.
        QCOMPARE(expectedIDs.size(), 2 * 5);
        QVERIFY(timeline->rows().first().event.is<AgentEvent::Completion>());
        QCOMPARE(timeline->rows().last().event.as<AgentEvent::UserMessage>()->text,
                 u"Run the tests"_s);

        // Once the springs rest, every row is in place, opaque and drawn.
        QQuickItem* timelineView = view.find(u"orv.agent.timeline"_s);
        QVERIFY(timelineView);
        const auto settled = [&] {
            if (timelineView->property("springing").toBool())
                return false;
            const QList<DrawnRow> rows = drawnRows(list);
            QStringList ids;
            for (const DrawnRow& row : rows) {
                if (!row.item->isVisible() || row.item->opacity() < 1.0)
                    return false;
                ids << row.eventID;
            }
            return ids == expectedIDs;
        };
        // What the list shows, for a failure's message.
        const auto described = [&] {
            QStringList lines{u"expected "_s + expectedIDs.join(u' ')};
            for (const DrawnRow& row : drawnRows(list))
                lines << u"%1 y %2 opacity %3 visible %4"_s.arg(row.eventID)
                             .arg(row.item->y())
                             .arg(row.item->opacity())
                             .arg(row.item->isVisible());
            return lines.join(u'\n');
        };
        QTRY_VERIFY2_WITH_TIMEOUT(settled(), qPrintable(described()), 10000);
        const QImage frame = view.grab();
        for (const DrawnRow& row : drawnRows(list)) {
            const QRectF area =
                row.item->mapRectToScene(QRectF(0, 0, row.item->width(), row.item->height()));
            const QString kind = row.item->property("event").toMap().value(u"kind"_s).toString();
            QVERIFY2(hasInk(frame, area),
                     qPrintable(u"the %1 row at %2,%3 %4×%5 is not drawn"_s.arg(kind)
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        runner.stop();
    }
};

ORV_GUI_TEST_MAIN(AgentTimelineFollowUpTest)
#include "tst_AgentTimelineFollowUp.moc"
