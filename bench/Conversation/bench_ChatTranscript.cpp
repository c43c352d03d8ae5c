// SPDX-License-Identifier: GPL-3.0-or-later
// The chat transcript view on the offscreen platform over a session of 2,000
// events (prompts, replies with markdown and code, tool calls and results):
// - the time from creating the view to its first frame drawn (the engine and
//   its compiled types kept warm, as in the running application);
// - a reply streamed into the same transcript, fragment by fragment, until it
//   holds 20 KB: each fragment applied to the session, the event loop run
//   once (the view follows to the bottom) and a frame drawn. Reports the
//   median, 95th percentile and longest fragment;
// - a tool use of the agent timeline whose result is 20 lines, 50,000 lines
//   or one line of 10 MB: the time from creating its row, opened so the
//   output shows, to its frame drawn.

#include "Agents/Sessions/AgentSession.h"
#include "Conversation/ConversationServices.h"
#include "Conversation/Transcript/AgentEventMap.h"
#include "ConversationBench.h"
#include "GeneratedConversation.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "ViewKit/ViewKitServices.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::Bench::percentile;

namespace {

constexpr qsizetype replyBytes = 20 * 1024;

using Random = Orv::Bench::FixedSeedRandom;
using Orv::Bench::reply;

struct Services : Orv::Bench::ConversationEngine {
    std::unique_ptr<QQmlComponent> transcript = component(
        "import QtQuick\nimport Orv.Conversation\nChatTranscriptView {}", u"Transcript.qml"_s);
    std::unique_ptr<QQmlComponent> timelineRow = component(
        "import QtQuick\nimport Orv.Conversation\nTimelineRowView {}", u"TimelineRow.qml"_s);
};

struct OpenView {
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* view = nullptr;

    ~OpenView() {
        delete view;
        window.reset();
    }
};

// Creates the view on `session` and draws its first frame.
std::unique_ptr<OpenView> open(Services& services, Orv::AgentSession& session) {
    auto open = std::make_unique<OpenView>();
    QObject* object = services.transcript->createWithInitialProperties(
        {{u"session"_s, QVariant::fromValue<QObject*>(&session)}});
    open->view = qobject_cast<QQuickItem*>(object);
    if (!open->view)
        qFatal("%s", qPrintable(services.transcript->errorString()));
    open->window = std::make_unique<QQuickWindow>();
    open->window->resize(900, 700);
    open->view->setParentItem(open->window->contentItem());
    open->view->setSize({900, 700});
    open->window->show();
    open->window->grabWindow();
    return open;
}

Services* services = nullptr;

void BM_FirstFrame(benchmark::State& state) {
    Orv::AgentSession session(Orv::Agent::codex(), services->clock);
    Orv::Bench::fillConversation(session, services->clock);
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto view = open(*services, session);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        rows = view->view->findChild<QObject*>(u"orv.viewer.transcript.list"_s)
                   ->property("count")
                   .toInt();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = rows;
}

void BM_StreamFragment(benchmark::State& state) {
    Orv::AgentSession session(Orv::Agent::codex(), services->clock);
    Orv::Bench::fillConversation(session, services->clock);
    session.beginRun(u"Stream a long answer, please."_s);
    auto view = open(*services, session);

    Random random;
    const QString text = reply(random, replyBytes);
    qsizetype at = 0;
    std::vector<double> fragmentMs;
    for (auto _ : state) {
        const qsizetype length = std::min(text.size() - at, qsizetype(20 + random.below(40)));
        const QString fragment = text.mid(at, length);
        at = length > 0 ? at + length : 0;
        QElapsedTimer timer;
        timer.start();
        services->clock.advance(std::chrono::milliseconds(30));
        session.applyPartialDelta({0, fragment});
        QCoreApplication::processEvents();
        view->window->grabWindow();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        fragmentMs.push_back(ms);
    }
    state.counters["reply_bytes"] = double(at);
    state.counters["p50_ms"] = percentile(fragmentMs, 0.5);
    state.counters["p95_ms"] = percentile(fragmentMs, 0.95);
    state.counters["max_ms"] = percentile(fragmentMs, 1.0);
    // The last tenth: the reply near its full 20 KB.
    const std::vector<double> last(fragmentMs.end() - qsizetype(fragmentMs.size() / 10),
                                   fragmentMs.end());
    state.counters["last_tenth_p95_ms"] = percentile(last, 0.95);
}

// The output of the tool-output case `kind`: 20 lines, 50,000 lines, or
// one line of 10 MB.
QString toolOutput(std::int64_t kind) {
    if (kind == 2)
        return QString(10 * 1024 * 1024, u'x');
    QString output;
    for (int line = 0, lines = kind == 0 ? 20 : 50'000; line < lines; ++line)
        output += u"src/parser/block.cpp:"_s + QString::number(line) + u": warning: unused\n"_s;
    return output;
}

void BM_ToolOutputRow(benchmark::State& state) {
    const QVariantMap use = Orv::agentEventMap(AgentEvent::make(
        AgentEvent::ToolUse{u"t1"_s, u"Bash"_s, u"{\"command\": \"make\"}"_s, {}}));
    const QVariantMap result = Orv::agentEventMap(
        AgentEvent::make(AgentEvent::ToolResult{u"t1"_s, toolOutput(state.range(0)), false, {}}));
    QQuickWindow window;
    window.resize(600, 700);
    window.show();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* row = qobject_cast<QQuickItem*>(services->timelineRow->createWithInitialProperties(
            {{u"event"_s, use}, {u"matchingToolResult"_s, result}}));
        if (!row)
            qFatal("%s", qPrintable(services->timelineRow->errorString()));
        row->setParentItem(window.contentItem());
        row->setWidth(600);
        auto* toolUse = row->findChild<QQuickItem*>(u"orv.chat.toolUse"_s);
        QMetaObject::invokeMethod(toolUse, "toggle");
        window.grabWindow();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        delete row;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

BENCHMARK(BM_ToolOutputRow)
    ->ArgName("output")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// About 20 KB in fragments of 20 to 59 characters.
BENCHMARK(BM_StreamFragment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(520);

int main(int argc, char** argv) {
    return Orv::Bench::runOffscreenBenchmarks(argc, argv, services);
}
