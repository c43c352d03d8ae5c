// SPDX-License-Identifier: GPL-3.0-or-later
// The History mode over 300 stored conversations of 20 to 2,000 lines each:
// a ten-letter filter typed a character at a time, each keystroke one whole
// search of the agent provider (summaries read on the worker, rows built),
// warm and from a provider that has read nothing yet. The floor is the same
// summaries read alone with JSONLSessionReader::loadSessionSummaries.
// "keystroke" is the wall time per keystroke.

#include "AgentMode/AgentProvider.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/SystemClock.h"
#include "Core/Process/ProcessReaper.h"
#include "FixedSeedRandom.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

namespace {

using Orv::JSONLSessionReader;

constexpr int sessionCount = 300;
constexpr std::uint32_t fewestLines = 20;
constexpr std::uint32_t mostLines = 2000;
const QString filter = QStringLiteral("the reader");

const char* const words[] = {
    "the",   "reader", "returns", "a",     "list",     "of",    "events",  "when",
    "agent", "reply",  "streams", "into",  "view",     "café",  "naïve",   "résumé",
    "build", "test",   "cmake",   "ninja", "function", "value", "thread",  "queue",
    "—",     "error",  "message", "file",  "path",     "🙂",  "because", "parser",
};

// Writes transcripts as the claude tool keeps them: prompts, replies, tool
// calls with their input, tool results, a result line per turn.
class TranscriptWriter {
public:
    /// `lineCount` lines of session `id`, dated on day `day` of February.
    QByteArray write(const QUuid& id, std::uint32_t lineCount, QByteArray day = "01") {
        m_out.clear();
        m_day = std::move(day);
        m_id = id.toString(QUuid::WithoutBraces).toUtf8();
        for (std::uint32_t line = 0; line < lineCount; ++line) {
            switch (line == 0 ? 0 : m_random.below(8)) {
            case 0:
            case 1:
                head("user");
                m_out += R"(,"message":{"role":"user","content":")";
                text(4 + m_random.below(40));
                m_out += "\"}}\n";
                break;
            case 2:
            case 3:
                head("assistant");
                m_out += R"(,"message":{"role":"assistant","content":[{"type":"text","text":")";
                text(20 + m_random.below(200));
                m_out += R"("}],"usage":{"input_tokens":1200,"output_tokens":640}}})"
                         "\n";
                break;
            case 4:
            case 5:
                head("assistant");
                m_out += R"(,"message":{"role":"assistant","content":[{"type":"tool_use",)"
                         R"("id":"toolu_1","name":"Edit","input":{"file_path":"/src/a.cpp",)"
                         R"("new_string":")";
                text(10 + m_random.below(120));
                m_out += "\"}}]}}\n";
                break;
            case 6:
                head("user");
                m_out += R"(,"message":{"role":"user","content":[{"type":"tool_result",)"
                         R"("tool_use_id":"toolu_1","content":")";
                text(10 + m_random.below(300));
                m_out += "\"}]}}\n";
                break;
            default:
                head("result");
                m_out += R"(,"subtype":"success","total_cost_usd":0.0123,"duration_ms":4312})"
                         "\n";
            }
        }
        return m_out;
    }

private:
    void text(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ' ';
            m_out += words[m_random.below(std::size(words))];
        }
    }

    void head(const char* type) {
        ++m_second;
        m_out += R"({"parentUuid":"0b7c1d2e-3f40-4152-8364-758697a8b9ca","sessionId":")" + m_id +
                 R"(","type":")" + type + R"(","timestamp":"2026-02-)" + m_day + 'T' +
                 QByteArray::number(10 + m_second / 3600 % 10).rightJustified(2, '0') + ':' +
                 QByteArray::number(m_second / 60 % 60).rightJustified(2, '0') + ':' +
                 QByteArray::number(m_second % 60).rightJustified(2, '0') + '.' +
                 QByteArray::number(m_random.below(1000)).rightJustified(3, '0') + "Z\"";
    }

    QByteArray m_out;
    QByteArray m_id;
    QByteArray m_day;
    Orv::Bench::FixedSeedRandom m_random;
    std::uint32_t m_second = 0;
};

// A private home and runtime folder with the index and the transcripts.
struct History {
    History() {
        qputenv("HOME", QFile::encodeName(root.path()));
        const QString runtime = root.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QDir().mkpath(root.path() + QStringLiteral("/.claude"));
        cwd = *Orv::WorkspaceCWD::launcherDefault();
        index = std::make_unique<Orv::SessionIndex>();

        TranscriptWriter writer;
        Orv::Bench::FixedSeedRandom random;
        const Orv::Agent agent = Orv::Agent::codex();
        for (int number = 0; number < sessionCount; ++number) {
            const QUuid id = QUuid::createUuid();
            const QString path = JSONLSessionReader::transcriptPath(id, cwd);
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The last one written is the latest (a day later) and the
            // longest: mode entry opens it.
            const bool last = number == sessionCount - 1;
            const QByteArray bytes =
                last ? writer.write(id, mostLines, "02")
                     : writer.write(id, fewestLines + random.below(mostLines - fewestLines + 1));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write a transcript");
            totalBytes += bytes.size();
            index->setEntry(Orv::SessionIndex::sessionKey(id),
                            {agent.id, agent.claudeAgentName, agent.displayName,
                             QDateTime::currentDateTimeUtc()});
            ids.append(id);
        }
    }

    QTemporaryDir root;
    Orv::WorkspaceCWD cwd;
    std::unique_ptr<Orv::SessionIndex> index;
    QList<QUuid> ids;
    qint64 totalBytes = 0;
    Orv::SystemClock clock;
    Orv::ProcessReaper reaper;
};

History& history() {
    static History shared;
    return shared;
}

std::shared_ptr<Orv::AgentProvider> makeProvider() {
    return std::make_shared<Orv::AgentProvider>(
        QList<Orv::Agent>{Orv::Agent::codex(), Orv::Agent::grok()}, *history().index,
        history().clock, history().reaper);
}

void typeFilter(Orv::AgentProvider& provider, benchmark::State& state) {
    const Orv::LauncherMode mode = provider.agentsHistoryMode();
    for (qsizetype length = 1; length <= filter.size(); ++length) {
        const Orv::SearchResultList results =
            QCoro::waitFor(provider.search(Orv::SearchQuery(filter.left(length), mode)));
        if (results.isEmpty() && length == 1)
            state.SkipWithError("no rows");
        benchmark::DoNotOptimize(results.data());
    }
}

void setKeystrokeCounter(benchmark::State& state, int keystrokesPerIteration) {
    state.counters["keystroke"] =
        benchmark::Counter(double(state.iterations()) * keystrokesPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: every summary read from its file, nothing else.
void BM_SummariesAlone(benchmark::State& state) {
    History& shared = history();
    for (auto _ : state) {
        const auto summaries = JSONLSessionReader::loadSessionSummaries(shared.ids, shared.cwd);
        if (summaries.size() != sessionCount)
            state.SkipWithError("a transcript gave no summary");
        benchmark::DoNotOptimize(summaries.data());
    }
    state.counters["MB"] = double(shared.totalBytes) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * shared.totalBytes);
}

// Ten keystrokes into a provider that has shown the list before.
void BM_TypeFilterWarm(benchmark::State& state) {
    const std::shared_ptr<Orv::AgentProvider> provider = makeProvider();
    QCoro::waitFor(provider->search(Orv::SearchQuery(QString(), provider->agentsHistoryMode())));
    for (auto _ : state)
        typeFilter(*provider, state);
    setKeystrokeCounter(state, int(filter.size()));
}

// The first keystroke of a provider that has read nothing yet.
void BM_FirstKeystrokeCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<Orv::AgentProvider> provider = makeProvider();
        state.ResumeTiming();
        const Orv::SearchResultList results = QCoro::waitFor(
            provider->search(Orv::SearchQuery(filter.left(1), provider->agentsHistoryMode())));
        benchmark::DoNotOptimize(results.data());
    }
}

// Mode entry, on the hot key's path: the latest of the agent's conversations
// found and its transcript loaded into the tab, the runner's start included
// (the tool is not installed here, so it fails at once).
void enterMode(Orv::AgentProvider& provider, benchmark::State& state) {
    const Orv::LauncherMode mode = *provider.modeForAgent(Orv::Agent::codex().id);
    provider.enterAgentMode(mode);
    state.PauseTiming();
    if (provider.tabs().size() != 1 ||
        provider.tabs().first()->session()->claudeSessionUUID() != history().ids.last())
        state.SkipWithError("the latest conversation was not opened");
    provider.leaveAgentMode(mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Entry into a provider that has summarised the transcripts before (a history
// list was shown, or the mode was entered once).
void BM_ModeEntryWarm(benchmark::State& state) {
    const std::shared_ptr<Orv::AgentProvider> provider = makeProvider();
    provider->enterAgentMode(*provider->modeForAgent(Orv::Agent::codex().id));
    for (auto _ : state)
        enterMode(*provider, state);
}

// The first entry of a provider whose start-up read of the summaries has
// ended (it runs on a worker from the provider's creation).
void BM_ModeEntryAfterStartup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<Orv::AgentProvider> provider = makeProvider();
        provider->warmSummaryCache().waitForFinished();
        state.ResumeTiming();
        enterMode(*provider, state);
    }
}

// The worst case: the hot key right after the provider's creation, before
// its start-up read has got far, so the entry reads every summary itself.
void BM_ModeEntryCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
        const std::shared_ptr<Orv::AgentProvider> provider = makeProvider();
        enterMode(*provider, state);
    }
}

// The floor of an entry: the latest transcript's events loaded alone.
void BM_LoadLatestTranscriptAlone(benchmark::State& state) {
    History& shared = history();
    for (auto _ : state) {
        const QList<Orv::AgentEvent> events = JSONLSessionReader::loadSessionEvents(
            shared.ids.last(), shared.cwd, QDateTime::currentDateTimeUtc());
        if (events.isEmpty())
            state.SkipWithError("no events");
        benchmark::DoNotOptimize(events.data());
    }
}

} // namespace

BENCHMARK(BM_SummariesAlone)->Unit(benchmark::kMillisecond);
// Wall time: the summaries are read on a worker thread.
BENCHMARK(BM_TypeFilterWarm)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstKeystrokeCold)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadLatestTranscriptAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeEntryWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeEntryAfterStartup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ModeEntryCold)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
