// SPDX-License-Identifier: GPL-3.0-or-later
// The agent timeline as the result list draws it, on the offscreen platform,
// over the same generated 2,000-event conversation as bench_ChatTranscript:
// - the time from creating the view to its first frame drawn (the engine and
//   its compiled types kept warm, as in the running application);
// - then, in one open view, 500 partial deltas of a streamed reply with 50
//   tool-use/result pairs among them: each applied to the session, the event
//   loop run once and a frame drawn. Reports the median, 95th percentile and
//   longest append, and how many row delegates were created for rows that
//   already existed ("recreated", which should stay 0: only a new tool use
//   adds a row).

#include "AgentMode/Results/AgentTimelineRowData.h"
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/ConversationServices.h"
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
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::Bench::percentile;

namespace {

constexpr int deltaCount = 500;
constexpr int toolPairCount = 50;

struct Services : Orv::Bench::ConversationEngine {
    std::unique_ptr<QQmlComponent> timeline =
        component("import QtQuick\nimport Orv.AgentMode\nAgentTimelineView {}", u"Timeline.qml"_s);
};

struct OpenView {
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* view = nullptr;
    QQuickItem* list = nullptr;

    ~OpenView() {
        delete view;
        window.reset();
    }
};

// Creates the timeline of `session`, as the result list's row of the active
// session, and draws its first frame.
std::unique_ptr<OpenView> open(Services& services, Orv::AgentSession& session) {
    auto open = std::make_unique<OpenView>();
    const QVariantMap result{
        {u"rendererKey"_s, u"agentTimeline"_s},
        {u"rowData"_s, QVariant::fromValue(Orv::AgentTimelineRowData{.sessionPointer = &session})}};
    QObject* object = services.timeline->createWithInitialProperties(
        {{u"result"_s, result}, {u"selected"_s, true}});
    open->view = qobject_cast<QQuickItem*>(object);
    if (!open->view)
        qFatal("%s", qPrintable(services.timeline->errorString()));
    open->window = std::make_unique<QQuickWindow>();
    open->window->resize(680, 520);
    open->view->setParentItem(open->window->contentItem());
    open->view->setWidth(680);
    open->window->show();
    open->window->grabWindow();
    open->list = open->view->findChild<QQuickItem*>(u"orv.agent.timeline.list"_s);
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
        rows = view->list->property("count").toInt();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = rows;
}

// The row delegates the list holds now.
QSet<QQuickItem*> delegates(QQuickItem* list) {
    auto* content = list->property("contentItem").value<QQuickItem*>();
    QSet<QQuickItem*> items;
    for (QQuickItem* child : content->childItems()) {
        if (child->property("event").isValid())
            items.insert(child);
    }
    return items;
}

// One step of the sequence: a partial delta, or one half of a tool pair.
struct Step {
    enum Kind { Delta, ToolUse, ToolResult } kind;
    QString text;
};

std::vector<Step> appendSteps() {
    Orv::Bench::FixedSeedRandom random;
    std::vector<Step> steps;
    const int deltasPerPair = deltaCount / toolPairCount;
    for (int pair = 0; pair < toolPairCount; ++pair) {
        for (int delta = 0; delta < deltasPerPair; ++delta)
            // A delta is a token or two, as the tool streams them.
            steps.push_back({Step::Delta, Orv::Bench::sentence(random, 1, 2) + u' '});
        const QString id = u"bench-"_s + QString::number(pair);
        steps.push_back({Step::ToolUse, id});
        steps.push_back({Step::ToolResult, id});
    }
    return steps;
}

void BM_Append(benchmark::State& state) {
    Orv::AgentSession session(Orv::Agent::codex(), services->clock);
    Orv::Bench::fillConversation(session, services->clock);
    session.beginRun(u"Stream a long answer, please."_s);
    auto view = open(*services, session);

    const std::vector<Step> steps = appendSteps();
    std::size_t next = 0;
    std::vector<double> appendMs;
    qint64 recreated = 0;
    qint64 added = 0;
    QSet<QQuickItem*> known = delegates(view->list);
    for (auto _ : state) {
        const Step& step = steps[next++ % steps.size()];
        const int rowsBefore = view->list->property("count").toInt();
        QElapsedTimer timer;
        timer.start();
        services->clock.advance(std::chrono::milliseconds(30));
        switch (step.kind) {
        case Step::Delta:
            session.applyPartialDelta({0, step.text});
            break;
        case Step::ToolUse:
            session.appendEvent(AgentEvent::make(AgentEvent::ToolUse{
                step.text, u"Bash"_s, u"{\"command\": \"make -j3\"}"_s, services->clock.now()}));
            break;
        case Step::ToolResult:
            session.appendEvent(AgentEvent::make(AgentEvent::ToolResult{
                step.text, u"built 12 targets"_s, false, services->clock.now()}));
            break;
        }
        QCoreApplication::processEvents();
        view->window->grabWindow();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        appendMs.push_back(ms);

        // A delegate not seen before is either the new row or a row rebuilt.
        const int newRows = view->list->property("count").toInt() - rowsBefore;
        added += newRows;
        const QSet<QQuickItem*> now = delegates(view->list);
        qint64 created = 0;
        for (QQuickItem* item : now) {
            if (!known.contains(item))
                ++created;
        }
        recreated += std::max<qint64>(0, created - newRows);
        known = now;
    }
    state.counters["p50_ms"] = percentile(appendMs, 0.5);
    state.counters["p95_ms"] = percentile(appendMs, 0.95);
    state.counters["max_ms"] = percentile(appendMs, 1.0);
    state.counters["rows_added"] = double(added);
    state.counters["recreated"] = double(recreated);
}

} // namespace

BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// 500 deltas and 50 tool-use/result pairs, one step per iteration.
BENCHMARK(BM_Append)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(deltaCount + 2 * toolPairCount);

int main(int argc, char** argv) {
    return Orv::Bench::runOffscreenBenchmarks(argc, argv, services);
}
