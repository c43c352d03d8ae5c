// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Runners/RunnerError.h"
#include "Agents/Sessions/AgentRun.h"
#include "Agents/WorkspaceCWD.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class AgentSession;
class ChatHistoryRepository;
class ChatWorkspace;
class ClaudeStreamRunner;
class Clock;
class ProcessReaper;
class SessionIndex;

/// Every change of the chat viewer's `ChatWorkspace` goes through here: new
/// conversations, stored ones reopened, another working folder, the history
/// read again, prompts sent. It owns the window's one runner, always a
/// `ClaudeStreamRunner` in `workspace.cwd`, whatever the agent's runtime, and
/// shares the application's session index with the launcher.
///
/// Overlapping operations: `newChat`, `openSession` and `switchCWD` each take
/// the next number of one generation and stop the runner first. After each
/// wait, an operation that is no longer the latest returns and changes
/// nothing, so a runner is never replaced while it is live and at most one
/// tool works for the window. History loads count apart: a load stores its
/// list only while its folder is still `cwd` and no later load has stored
/// one, and only the latest load clears `isLoadingHistory`.
///
/// A runner is stopped, then destroyed: a destroyed runner calls back
/// nothing, and its tool finishes in the reaper. The runner's callbacks reach
/// only the session they were made for, and neither they nor the operations
/// outlive the service or that session.
///
/// The workspace, the repository, the index, the reaper and the clock must
/// outlive the service. Main thread only.
class ChatWorkspaceService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat viewer's owner")
    /// Whether a runner serves the open conversation.
    Q_PROPERTY(bool hasRunner READ hasRunner NOTIFY runnerChanged)

public:
    /// The agent a stored conversation was held with, found by its
    /// `claudeAgentName`; none when no agent answers to it now.
    using AgentLookup = std::function<std::optional<Agent>(const QString& claudeAgentName)>;

    ChatWorkspaceService(ChatWorkspace& workspace, ChatHistoryRepository& history,
                         SessionIndex& sessionIndex, AgentLookup agentLookup, ProcessReaper& reaper,
                         Clock& clock, QObject* parent = nullptr);
    /// Destroys the runner without a stop: its tool finishes in the reaper.
    ~ChatWorkspaceService() override;

    /// The workspace it changes.
    ChatWorkspace& workspace() const { return m_workspace; }
    /// The clock its sessions and views read.
    Clock& clock() const { return m_clock; }
    /// The agent that answers to `claudeAgentName` now; none when none does.
    std::optional<Agent> agentNamed(const QString& claudeAgentName) const {
        return m_agentLookup(claudeAgentName);
    }

    /// Starts a new conversation with `agent` and opens it: the session index
    /// entry is saved before the tool starts (so it stays when the tool is
    /// missing), a failed start leaves one failed turn. The history is read
    /// again in a task of its own; returns at once.
    void newChat(const Agent& agent);

    /// Reopens the stored conversation `sessionID` of `cwd` with its agent:
    /// the transcript becomes one completed turn, and the tool resumes it
    /// when there was one (a conversation without a transcript starts under
    /// its id instead). The runner is stopped first; a conversation the
    /// index or the agent lookup does not know opens nothing and leaves the
    /// open one without a runner.
    QCoro::Task<> openSession(QUuid sessionID);

    /// `openSession` in a task of its own, for the views: a selected row of
    /// the history.
    void startOpenSession(QUuid sessionID);

    /// Moves the workspace to `cwd`: stops the runner, closes the open
    /// conversation and reads the history of `cwd`.
    QCoro::Task<> switchCWD(WorkspaceCWD cwd);

    /// Reads the history of `cwd` again; `isLoadingHistory` meanwhile.
    QCoro::Task<> loadHistory();

    /// `loadHistory` in a task of its own, for the views: the window shown.
    Q_INVOKABLE void startLoadHistory();

    /// Sends `text` (trimmed, not empty) as a new turn of the open
    /// conversation; nothing without one. The history is read again when the
    /// tool completes a turn, so the sidebar counts it. Without a runner (its start failed,
    /// its tool ended) one is started first; when that fails, the turn fails
    /// with the start's error instead of waiting for ever.
    void send(const QString& text);

    /// Whether a runner serves the open conversation.
    bool hasRunner() const { return m_runner != nullptr; }
    /// The runner; null when there is none.
    ClaudeStreamRunner* runner() const { return m_runner.get(); }
    /// Stops the runner and drops it.
    void stopRunner();

    /// Closes the open conversation as the window closes: stops and drops
    /// the runner, opens nothing, and counts as the newest operation, so an
    /// `openSession` or a hand-off still waiting opens nothing and starts no
    /// tool when its wait ends. `cwd` and the history stay.
    void closeConversation();

    /// A failed turn with an empty prompt, holding one `streamError` with
    /// the description of `error`, as a failed start leaves in a
    /// conversation.
    std::unique_ptr<AgentRun> recordLaunchFailure(const RunnerError& error) const;

Q_SIGNALS:
    /// The runner was set or dropped.
    void runnerChanged();

private:
    /// Starts a runner for `session` (the open conversation); the error when
    /// it could not be started.
    std::optional<RunnerError> startRunner(AgentSession& session, const Agent& agent, bool resume);
    /// `startRunner`, with a failed start appended to the session as a
    /// failed turn of its own.
    void startRunnerOrRecordFailure(AgentSession& session, const Agent& agent, bool resume);
    void setRunner(std::unique_ptr<ClaudeStreamRunner> runner);
    /// Takes the next number of the conversation generation.
    quint64 beginOperation();
    bool isLatest(quint64 operation) const { return operation == m_operation; }

    ChatWorkspace& m_workspace;
    ChatHistoryRepository& m_history;
    SessionIndex& m_sessionIndex;
    AgentLookup m_agentLookup;
    ProcessReaper& m_reaper;
    Clock& m_clock;

    std::unique_ptr<ClaudeStreamRunner> m_runner;
    /// The open conversation when the `claude` tool holds it (its transcript
    /// was read, or a prompt was written to a runner of it): a new runner
    /// then resumes it instead of starting it anew.
    QPointer<AgentSession> m_sessionHeldByTool;

    quint64 m_operation = 0;
    quint64 m_historyLoad = 0;
    quint64 m_historyStored = 0;
};

} // namespace Orv
