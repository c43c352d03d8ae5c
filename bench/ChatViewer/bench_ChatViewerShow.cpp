// SPDX-License-Identifier: GPL-3.0-or-later
// The chat viewer window on the offscreen platform, over a history of 200
// conversations and a hand-off of one of 2,000 or 5,000 events (the
// benchmark's argument; prompts, replies with markdown and code, tool calls
// and results):
// - BM_ColdFirstShow: the process's first `show`, before any of the
//   window's QML types was loaded and without the window prepared, as a
//   Ctrl+Shift+E pressed as soon as an agent mode shows; one sample a
//   process: run the binary several times
//   (`--benchmark_filter=BM_ColdFirstShow/5000`) for a spread;
// - BM_ColdPreparedFirstShow: the same once `prepare` has readied the window
//   as the application does when an agent mode is entered, the first
//   Ctrl+Shift+E of a running `orv`; `prepare_ms` is how long the preparation took and
//   `prepare_stall_ms` the longest the main loop stood still meanwhile (one
//   sample a process: `--benchmark_filter=BM_ColdPrepared`);
// - BM_FirstShow: a new controller's first `show`, which builds the window,
//   to its first frame drawn; `conversation_ms` to the first frame after the
//   hand-off opened the conversation;
// - BM_SecondShow: after a close, the next `show` of the same window to its
//   first frame, and again to the conversation drawn.
// Counters give the median and the 95th percentile in milliseconds; the
// manual time is the first frame.

#include "Agents/Sessions/AgentSession.h"
#include "Agents/Sessions/ChatHistoryRepository.h"
#include "Agents/Sessions/SessionIndex.h"
#include "ChatViewer/Window/ChatViewerController.h"
#include "Conversation/ConversationServices.h"
#include "ConversationBench.h"
#include "Core/Process/ProcessReaper.h"
#include "Core/Settings/WindowFrameStore.h"
#include "GeneratedConversation.h"
#include "MainLoopGap.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "ViewKit/ViewKitServices.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtQml/qqmlextensionplugin.h>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ChatViewerPlugin)

using namespace Qt::StringLiterals;
using Orv::Bench::percentile;

namespace {

constexpr int historySize = 200;
// The sizes of the conversation handed over.
constexpr std::array conversationSizes{2000, 5000};

// The history and the one conversation, handed over from a worker thread
// as the application's repository hands over what it read from the files:
// the main loop goes on meanwhile (the reading itself is not timed here).
class StoredHistory final : public Orv::ChatHistoryRepository {
public:
    QList<Orv::ChatHistoryEntry> entries;
    QHash<QUuid, QList<Orv::AgentEvent>> events;

    // The future is named, and its value returned apart from the await, as
    // the file repository does: GCC 12 mishandles either in one expression.
    QCoro::Task<QList<Orv::ChatHistoryEntry>> loadHistory(Orv::WorkspaceCWD) override {
        QFuture<QList<Orv::ChatHistoryEntry>> reading =
            QtConcurrent::run([entries = entries] { return entries; });
        QList<Orv::ChatHistoryEntry> read = co_await reading;
        co_return read;
    }
    QCoro::Task<QList<Orv::AgentEvent>> loadEvents(QUuid id, Orv::WorkspaceCWD) override {
        QFuture<QList<Orv::AgentEvent>> reading =
            QtConcurrent::run([events = events.value(id)] { return events; });
        QList<Orv::AgentEvent> read = co_await reading;
        co_return read;
    }
};

// A private home with the session index, the screens and the conversations
// (one of each size) every controller is made over. The tool is never found: the conversation
// opens with its failed start, and no process runs.
struct Shared : Orv::Bench::ConversationEngine {
    QTemporaryDir home;
    Orv::Agent agent;
    // The conversation of each size's event count.
    QHash<int, QUuid> conversations;
    std::unique_ptr<Orv::SessionIndex> index;
    Orv::ProcessReaper reaper;
    Orv::FakeScreens screens;
    Orv::FakeWindowSystem windows;
    Orv::FakeUserEventTime eventTime;
    Orv::FakeKeyboardLayout layout = Orv::FakeKeyboardLayout::usEnglish();
    std::unique_ptr<Orv::WindowFrameStore> frames;
    QList<Orv::ChatHistoryEntry> entries;
    QHash<QUuid, QList<Orv::AgentEvent>> events;

    Shared() {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("ORV_CLAUDE_PATH", home.filePath(u"no-claude"_s).toUtf8());
        index = std::make_unique<Orv::SessionIndex>();
        frames = std::make_unique<Orv::WindowFrameStore>();
        screens.setScreens(
            {Orv::ScreenDescription{1, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)}});
        screens.setOriginInQt(QPointF(0, 1080));
        agent.id = u"orv.agent.orv-claude"_s;
        agent.claudeAgentName = u"orv-claude"_s;
        agent.displayName = u"Claude"_s;
        for (const int size : conversationSizes) {
            const QUuid conversation = QUuid::createUuid();
            conversations.insert(size, conversation);
            index->setEntry(Orv::SessionIndex::sessionKey(conversation),
                            Orv::SessionIndexEntry{agent.id, agent.claudeAgentName,
                                                   agent.displayName, clock.now()});
            Orv::AgentSession stored(agent, clock);
            Orv::Bench::fillConversation(stored, clock, size);
            for (const Orv::AgentRun* run : stored.runs())
                events[conversation] += run->events();
        }
        Orv::Bench::FixedSeedRandom random;
        for (int number = 0; number < historySize; ++number) {
            Orv::ChatHistoryEntry entry;
            entry.summary.id = number < int(conversationSizes.size())
                                   ? conversations.value(conversationSizes[size_t(number)])
                                   : QUuid::createUuid();
            entry.summary.firstPrompt = Orv::Bench::sentence(random, 6, 20);
            entry.summary.startedAt = clock.now().addSecs(-3600 * (number + 1));
            entry.summary.lastEventAt = clock.now().addSecs(-60 * number);
            entry.summary.turnCount = 1 + int(random.below(30));
            entry.agent = agent;
            entries << entry;
        }
    }

    std::unique_ptr<Orv::ChatViewerController> makeController() {
        auto history = std::make_unique<StoredHistory>();
        history->entries = entries;
        history->events = events;
        return std::make_unique<Orv::ChatViewerController>(Orv::ChatViewerServices{
            std::move(history), *index,
            [this](const QString& name) -> std::optional<Orv::Agent> {
                if (name == agent.claudeAgentName)
                    return agent;
                return std::nullopt;
            },
            reaper, clock, screens, windows, eventTime, *frames, layout,
            [this](QQmlEngine& windowEngine) {
                Orv::ViewKitServices::install(windowEngine, icons);
                Orv::ConversationServices::install(windowEngine, clipboard, clock);
            }});
    }

    // The hand-off of the conversation of `size` events.
    Orv::ChatViewerHandoff handoff(int size) const {
        return {conversations.value(size), Orv::WorkspaceCWD{QUrl::fromLocalFile(home.path())}};
    }
};

Shared* shared = nullptr;

// What one show took, in milliseconds: to the first frame, and to the first
// frame after the hand-off opened the conversation.
struct ShowTimes {
    double firstFrame = -1;
    double conversation = -1;
};

ShowTimes timeShow(Orv::ChatViewerController& controller, int size) {
    ShowTimes times;
    QElapsedTimer clock;
    QEventLoop loop;
    bool applied = false;
    QMetaObject::Connection frames;
    const auto watchFrames = [&](QQuickWindow* window) {
        frames = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
            if (times.firstFrame < 0)
                times.firstFrame = double(clock.nsecsElapsed()) / 1e6;
            if (applied && times.conversation < 0) {
                times.conversation = double(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
    };
    const auto whenApplied =
        QObject::connect(&controller, &Orv::ChatViewerController::handoffApplied, &loop, [&] {
            applied = true;
            // Something changed on screen: a frame follows.
            controller.window()->update();
        });
    if (controller.window())
        watchFrames(controller.window());
    clock.start();
    controller.show(shared->handoff(size));
    if (!frames)
        watchFrames(controller.window());
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(frames);
    QObject::disconnect(whenApplied);
    return times;
}

// Times `state`'s iterations, each a show that `nextShow` readies and
// returns the controller of; reports the spread of both figures.
template <typename NextShow>
void timeShows(benchmark::State& state, NextShow nextShow) {
    std::vector<double> firstFrames;
    std::vector<double> conversations;
    for (auto _ : state) {
        Orv::ChatViewerController& controller = nextShow();
        const ShowTimes times = timeShow(controller, int(state.range(0)));
        if (times.conversation < 0) {
            state.SkipWithError("the conversation was never drawn");
            return;
        }
        state.SetIterationTime(times.firstFrame / 1000);
        firstFrames.push_back(times.firstFrame);
        conversations.push_back(times.conversation);
    }
    state.counters["first_frame_median_ms"] = percentile(firstFrames, 0.5);
    state.counters["first_frame_p95_ms"] = percentile(firstFrames, 0.95);
    state.counters["conversation_median_ms"] = percentile(conversations, 0.5);
    state.counters["conversation_p95_ms"] = percentile(conversations, 0.95);
}

// Times the first show of a new controller in each of `state`'s iterations.
void timeNewControllers(benchmark::State& state) {
    std::unique_ptr<Orv::ChatViewerController> controller;
    timeShows(state, [&]() -> Orv::ChatViewerController& {
        controller = shared->makeController();
        return *controller;
    });
}

// Registered first, so that nothing before it loaded the window's types.
void BM_ColdFirstShow(benchmark::State& state) {
    timeNewControllers(state);
}
BENCHMARK(BM_ColdFirstShow)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Cold only when run alone (the filter above).
void BM_ColdPreparedFirstShow(benchmark::State& state) {
    std::unique_ptr<Orv::ChatViewerController> controller;
    qint64 stall = 0;
    double preparing = -1;
    timeShows(state, [&]() -> Orv::ChatViewerController& {
        controller = shared->makeController();
        QElapsedTimer clock;
        clock.start();
        Orv::Bench::MainLoopGap gap(stall);
        controller->prepare();
        QEventLoop loop;
        QObject::connect(controller->window(), &QQuickView::statusChanged, &loop,
                         &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (!controller->window()->rootObject())
            loop.exec();
        preparing = double(clock.nsecsElapsed()) / 1e6;
        return *controller;
    });
    if (!controller || !controller->window()->rootObject()) {
        state.SkipWithError("the window was never prepared");
        return;
    }
    state.counters["prepare_ms"] = preparing;
    state.counters["prepare_stall_ms"] = double(stall);
}
BENCHMARK(BM_ColdPreparedFirstShow)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FirstShow(benchmark::State& state) {
    // The window's types already loaded by an earlier controller's show.
    shared->makeController()->show();
    timeNewControllers(state);
}
BENCHMARK(BM_FirstShow)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_SecondShow(benchmark::State& state) {
    auto controller = shared->makeController();
    if (timeShow(*controller, int(state.range(0))).conversation < 0) {
        state.SkipWithError("the conversation was never drawn");
        return;
    }
    timeShows(state, [&]() -> Orv::ChatViewerController& {
        controller->window()->close();
        return *controller;
    });
}
BENCHMARK(BM_SecondShow)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return Orv::Bench::runOffscreenBenchmarks(argc, argv, shared);
}
