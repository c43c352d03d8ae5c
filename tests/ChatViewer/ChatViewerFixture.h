// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the chat viewer's tests share: a chat history repository whose
// answers the test holds back and releases in any order, agents, and a
// workspace with its service over a private home.

#include "Agents/Agent.h"
#include "Agents/Sessions/ChatHistoryRepository.h"
#include "Agents/Sessions/SessionIndex.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Process/ProcessReaper.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QTest>

#include <coroutine>
#include <memory>

namespace Orv::Testing {

/// A `ChatHistoryRepository` that answers from its maps. While `holdAnswers`
/// is set every call waits until the test releases it, and reads the maps
/// only then; otherwise it answers at once.
class ReleasableChatHistoryRepository final : public ChatHistoryRepository {
public:
    /// One call of either operation.
    struct Call {
        /// Whether it was `loadEvents` (else `loadHistory`).
        bool events = false;
        /// The session asked for by `loadEvents`.
        QUuid sessionID;
        /// The folder asked for.
        WorkspaceCWD cwd;
    };

    ~ReleasableChatHistoryRepository() override {
        // A waiting operation may not stay suspended for ever: it ends now,
        // and finds its service gone.
        for (int call = 0; call < m_gates.size(); ++call)
            release(call);
    }

    bool holdAnswers = false;
    /// The history of each folder, by URL.
    QHash<QUrl, QList<ChatHistoryEntry>> histories;
    /// The events of each stored session.
    QHash<QUuid, QList<AgentEvent>> transcripts;

    /// Every call so far, in order.
    const QList<Call>& calls() const { return m_calls; }

    /// Lets call `index` answer; it and whatever awaits it run on now.
    void release(qsizetype index) {
        Gate& gate = *m_gates.at(index);
        if (gate.open)
            return;
        gate.open = true;
        if (gate.waiter)
            std::exchange(gate.waiter, nullptr).resume();
    }

    // The gate is named, not a temporary of the co_await: g++ 12 destroys
    // the call it is made from twice.
    QCoro::Task<QList<ChatHistoryEntry>> loadHistory(WorkspaceCWD cwd) override {
        GateAwaiter gate = enter(Call{false, {}, cwd});
        co_await gate;
        co_return histories.value(cwd.url);
    }

    QCoro::Task<QList<AgentEvent>> loadEvents(QUuid sessionID, WorkspaceCWD cwd) override {
        GateAwaiter gate = enter(Call{true, sessionID, cwd});
        co_await gate;
        co_return transcripts.value(sessionID);
    }

private:
    struct Gate {
        bool open = false;
        std::coroutine_handle<> waiter;
    };
    struct GateAwaiter {
        std::shared_ptr<Gate> gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { gate->waiter = handle; }
        void await_resume() const noexcept {}
    };

    GateAwaiter enter(Call call) {
        m_calls.append(std::move(call));
        m_gates.append(std::make_shared<Gate>(Gate{!holdAnswers, {}}));
        return GateAwaiter{m_gates.constLast()};
    }

    QList<Call> m_calls;
    QList<std::shared_ptr<Gate>> m_gates;
};

/// A `claude` agent of that name.
inline Agent chatAgent(const QString& name, const QString& displayName) {
    Agent agent;
    agent.id = QStringLiteral("orv.agent.") + name;
    agent.claudeAgentName = name;
    agent.displayName = displayName;
    return agent;
}

/// A session id from a small number, so tables stay readable.
inline QUuid chatSessionID(int number) {
    return QUuid(
        QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

/// A folder below the private home, made when missing.
inline WorkspaceCWD projectFolder(const QString& name) {
    const QString path = QDir::home().filePath(name);
    QDir().mkpath(path);
    return WorkspaceCWD{QUrl::fromLocalFile(path)};
}

/// A workspace in "project" of a private home and its service, with the
/// agents "orv-claude" (Claude) and "helper" (Helper) known to the lookup.
struct ChatServiceFixture {
    ChatServiceFixture() { QDir().mkpath(QDir::home().filePath(QStringLiteral(".claude"))); }

    ~ChatServiceFixture() {
        // The service goes first; the tools it leaves finish in the reaper,
        // which waits for them so no child outlives the test.
        service.reset();
        QDeadlineTimer deadline(20000);
        while (reaper.count() > 0 && !deadline.hasExpired())
            QTest::qWait(5);
    }

    StoreTestEnvironment environment;
    FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    SessionIndex index;
    ProcessReaper reaper;
    QList<Agent> agents{chatAgent(QStringLiteral("orv-claude"), QStringLiteral("Claude")),
                        chatAgent(QStringLiteral("helper"), QStringLiteral("Helper"))};
    ChatWorkspace workspace{projectFolder(QStringLiteral("project"))};
    ReleasableChatHistoryRepository repository;
    std::unique_ptr<ChatWorkspaceService> service = std::make_unique<ChatWorkspaceService>(
        workspace, repository, index,
        [this](const QString& name) -> std::optional<Agent> {
            for (const Agent& agent : agents) {
                if (agent.claudeAgentName == name)
                    return agent;
            }
            return std::nullopt;
        },
        reaper, clock);

    /// Records `number` in the index as held with `agent`.
    void indexSession(int number, const Agent& agent) {
        index.setEntry(SessionIndex::sessionKey(chatSessionID(number)),
                       SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName,
                                         QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC)});
    }
};

} // namespace Orv::Testing
