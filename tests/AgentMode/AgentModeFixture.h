// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the agent mode's tests share: three agents like the ones Orv offers,
// tiny transcripts in the launcher's folder of the private home, and a
// provider over a session index of that home.

#include "AgentMode/AgentProvider.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Process/ProcessReaper.h"
#include "Platform/fake/FakeClock.h"
#include "SearchServices.h"
#include "StoreFiles.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace Orv::Testing {

/// A `claude` agent as discovery reads one from "~/.claude/agents".
inline Agent claudeAgent(const QString& name = QStringLiteral("orv-claude"),
                         const QString& displayName = QStringLiteral("Claude"),
                         const QString& keyword = QStringLiteral("claude")) {
    Agent agent;
    agent.id = QStringLiteral("orv.agent.") + name;
    agent.claudeAgentName = name;
    agent.displayName = displayName;
    agent.icon = ResultIcon::asset(QStringLiteral("AgentClaude"));
    agent.runtime = Agent::Runtime::Claude;
    agent.modeKeyword = keyword;
    agent.description = QStringLiteral("Answers from the launcher");
    agent.definitionURL = QUrl::fromLocalFile(
        QDir::homePath() + QStringLiteral("/.claude/agents/") + name + QStringLiteral(".md"));
    return agent;
}

/// Claude, Codex and Grok, in that order.
inline QList<Agent> standardAgents() {
    return {claudeAgent(), Agent::codex(), Agent::grok()};
}

/// A session id from a small number, so tables stay readable.
inline QUuid sessionID(int number) {
    return QUuid(
        QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

/// The launcher's folder, which the history lists read.
inline WorkspaceCWD launcherFolder() {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        qFatal("the launcher folder was refused");
    return *cwd;
}

/// Writes the transcript of `id` in the launcher's folder: `turns` prompts
/// (the first `prompt`, each answered; at least one), the last line at
/// `lastEventAt`.
inline void writeTranscript(const QUuid& id, const QString& prompt, const QDateTime& lastEventAt,
                            int turns = 1) {
    const QString path = JSONLSessionReader::transcriptPath(id, launcherFolder());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray text;
    const auto stamp = [&](int secondsBefore) {
        return lastEventAt.addSecs(-secondsBefore).toUTC().toString(Qt::ISODateWithMs).toUtf8();
    };
    for (int turn = 0; turn < turns; ++turn) {
        const QByteArray words = (turn == 0 ? prompt : QStringLiteral("more")).toUtf8();
        text += R"({"type":"user","timestamp":")" + stamp(2 * (turns - turn) - 1) +
                R"(","message":{"role":"user","content":")" + words + "\"}}\n";
        text += R"({"type":"assistant","timestamp":")" + stamp(2 * (turns - turn) - 2) +
                R"(","message":{"content":[{"type":"text","text":"ok"}]}})" + "\n";
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

/// Records `id` in `index` as held with `agent`.
inline void indexSession(SessionIndex& index, const QUuid& id, const Agent& agent) {
    index.setEntry(SessionIndex::sessionKey(id),
                   SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName,
                                     QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC)});
}

/// A private home with a session index and a provider over it.
struct AgentProviderFixture {
    explicit AgentProviderFixture(QList<Agent> offered = standardAgents())
        : agents(std::move(offered)) {}

    StoreTestEnvironment environment;
    FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    SessionIndex index;
    ProcessReaper reaper;
    QList<Agent> agents;
    std::shared_ptr<AgentProvider> provider =
        std::make_shared<AgentProvider>(agents, index, clock, reaper);

    /// A stored conversation of `agent`, indexed and written, its last event
    /// `minutesAgo` before the clock's now.
    void store(int number, const Agent& agent, const QString& prompt, int minutesAgo = 1,
               int turns = 1) {
        indexSession(index, sessionID(number), agent);
        writeTranscript(sessionID(number), prompt, clock.now().addSecs(-60 * minutesAgo), turns);
    }

    /// What the provider answers for `raw` in `mode` (none for the root).
    SearchResultList search(const QString& raw, std::optional<LauncherMode> mode = std::nullopt) {
        return QCoro::waitFor(provider->search(SearchQuery(raw, std::move(mode))));
    }
};

/// A provider over a private home, registered with a search model of its own,
/// as the shell wires them: for the operations that read and write the
/// model's query and enter modes.
struct AgentModeHarness {
    explicit AgentModeHarness(QList<Agent> offered = standardAgents())
        : agents(std::move(offered)) {
        services.contributions.registerProvider(provider);
        provider->setSearchModel(model.get());
    }

    ~AgentModeHarness() {
        // The runner goes before the model; the tools it leaves finish in the
        // reaper, which waits for them so no child outlives the test.
        provider->setRunner(nullptr);
        model.reset();
        QDeadlineTimer deadline(20000);
        while (reaper.count() > 0 && !deadline.hasExpired())
            QTest::qWait(5);
        // A history read still on a worker resumes its search when it ends;
        // it must do so while the clock and services it reads still exist.
        QThreadPool::globalInstance()->waitForDone(20000);
        runPostedEvents();
    }

    StoreTestEnvironment environment;
    SearchServices services;
    FakeClock& clock = services.clock;
    SessionIndex index;
    ProcessReaper reaper;
    QList<Agent> agents;
    std::shared_ptr<AgentProvider> provider =
        std::make_shared<AgentProvider>(agents, index, clock, reaper);
    std::unique_ptr<SearchModel> model =
        std::make_unique<SearchModel>(services.contributions, services.commands, services.usage,
                                      services.aliases, services.settings, services.clock);

    /// A stored conversation of `agent`, indexed and written, its last event
    /// `minutesAgo` before the clock's now.
    void store(int number, const Agent& agent, const QString& prompt, int minutesAgo = 1) {
        indexSession(index, sessionID(number), agent);
        writeTranscript(sessionID(number), prompt, clock.now().addSecs(-60 * minutesAgo));
    }

    /// The mode of `agent`.
    LauncherMode modeOf(const Agent& agent) const { return *provider->modeForAgent(agent.id); }

    /// Enters the mode of `agent` as the provider is told of it.
    void enter(const Agent& agent) { provider->enterAgentMode(modeOf(agent)); }

    /// Runs what the search model posted (the owner's mode entry, the
    /// searches).
    static void settle() {
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::sendPostedEvents();
    }

    /// The active tab; fails the test when there is none.
    ConversationTab& active() const {
        ConversationTab* tab = provider->activeTab();
        if (!tab)
            qFatal("no active tab");
        return *tab;
    }
};

/// An agent tool's argument after `option` in `arguments`; "" when there is
/// none.
inline QString argumentAfter(const QStringList& arguments, const QString& option) {
    const qsizetype at = arguments.indexOf(option);
    return at < 0 || at + 1 >= arguments.size() ? QString() : arguments.at(at + 1);
}

/// The titles of `results`, in order.
inline QStringList titlesOf(const SearchResultList& results) {
    QStringList titles;
    for (const auto& result : results)
        titles.append(result->title());
    return titles;
}

/// The subtitles of `results`, in order ("" for none).
inline QStringList subtitlesOf(const SearchResultList& results) {
    QStringList subtitles;
    for (const auto& result : results)
        subtitles.append(result->subtitle().value_or(QString()));
    return subtitles;
}

} // namespace Orv::Testing
