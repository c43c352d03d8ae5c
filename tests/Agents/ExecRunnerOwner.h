// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The owner's side of a codex or grok runner in tests: what its callbacks
// received, in order, as text.

#include "AgentEventText.h"
#include "Agents/Runners/CodexExecRunner.h"
#include "Agents/Runners/GrokExecRunner.h"
#include "Core/Process/ProcessReaper.h"
#include "FakeAgentTool.h"
#include "Platform/fake/FakeClock.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace Orv::Testing {

/// Which runner a test drives.
enum class ExecTool { codex, grok };

/// The variable that points the runner at its tool.
inline const char* toolVariable(ExecTool tool) {
    return tool == ExecTool::codex ? "ORV_CODEX_PATH" : "ORV_GROK_PATH";
}

/// Escapes `text` for a line of the fake agent's script ("out TEXT").
inline QByteArray scriptText(QByteArray text) {
    text.replace("\\", "\\\\");
    text.replace("\n", "\\n");
    text.replace("\r", "\\r");
    return text;
}

/// A script line that prints `line` on standard output, with a line feed
/// when `terminated`.
inline QByteArray scriptOut(const QByteArray& line, bool terminated = true) {
    return "out " + scriptText(line) + (terminated ? "\\n" : "") + "\n";
}

/// A runner of `tool`.
inline std::unique_ptr<AgentExecRunner> makeExecRunner(ExecTool tool, AgentExecRunner::Setup setup,
                                                       AgentRunnerCallbacks callbacks,
                                                       ProcessReaper& reaper, const Clock& clock) {
    if (tool == ExecTool::codex)
        return std::make_unique<CodexExecRunner>(std::move(setup), std::move(callbacks), reaper,
                                                 clock);
    return std::make_unique<GrokExecRunner>(std::move(setup), std::move(callbacks), reaper, clock);
}

/// A line of `tool`'s output that gives the final answer `text`.
inline QByteArray answerLine(ExecTool tool, const QByteArray& text) {
    if (tool == ExecTool::codex)
        return R"({"type":"item.completed","item":{"type":"agent_message","text":")" + text +
               R"("}})";
    return R"({"text":")" + text + R"("})";
}

/// Owns one runner, started in a folder of its own, and records its
/// callbacks: "delta(TEXT)" for fragments, `describeEvent` for events and
/// "close" for `onClose`.
struct ExecRunnerOwner {
    static inline const QUuid session{QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")};

    FakeClock clock;
    ProcessReaper reaper{clock};
    QTemporaryDir folder;
    QStringList seen;
    int closes = 0;
    /// The first event stops the runner, from inside the callback.
    bool stopOnFirstEvent = false;
    std::unique_ptr<AgentExecRunner> runner;

    /// A runner in a folder of its own, or with none: the launcher's folder
    /// refused.
    explicit ExecRunnerOwner(ExecTool tool, const QString& modelID = QStringLiteral("model-x"),
                             bool folderRefused = false) {
        AgentRunnerCallbacks callbacks;
        callbacks.onEvent = [this](const AgentEvent& event) {
            seen << describeEvent(event, session);
            if (std::exchange(stopOnFirstEvent, false))
                runner->stop();
        };
        callbacks.onPartialDelta = [this](const PartialTextDelta& delta) {
            seen << QStringLiteral("delta(%1, %2)").arg(delta.blockIndex).arg(delta.text);
        };
        callbacks.onClose = [this] {
            ++closes;
            seen << QStringLiteral("close");
        };
        std::optional<WorkspaceCWD> cwd;
        if (!folderRefused)
            cwd = WorkspaceCWD{QUrl::fromLocalFile(folder.path())};
        runner = makeExecRunner(tool, {session, cwd, modelID}, std::move(callbacks), reaper, clock);
    }

    /// Runs the event loop until `onClose` has come `count` times, at most
    /// `timeoutMs`.
    bool waitForCloses(int count = 1, int timeoutMs = 20000) {
        return waitUntil([this, count] { return closes >= count; }, timeoutMs);
    }
};

} // namespace Orv::Testing
