// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentExecRunner.h"

namespace Orv {

/// Drives the `codex` tool: every prompt starts one "exec" run that answers
/// it alone ("--ephemeral", no earlier turn) and exits. Its JSON event lines
/// become agent events (`parseCodexLine`); the tool also writes its last
/// message to an answer file in `PrivateTempFolder` (the answer is the
/// user's own, so never in the shared /tmp), named by
/// `codexAnswerFileName`, read after the run and left in place.
///
/// A run ends with: the events of its lines; the answer file's trimmed text
/// as `assistantText` when no agent message came; then, after a non-zero
/// status, one `streamError`, else a plain `completion` when no
/// "turn.completed" line gave one; then `onClose`. Main thread.
class CodexExecRunner final : public AgentExecRunner {
    Q_OBJECT
public:
    /// A runner that has started nothing yet. `reaper` takes the tool of a
    /// run that is dropped while it runs; `clock` stamps the events. Both
    /// outlive the runner. `callbacks.onPartialDelta` is never called.
    CodexExecRunner(Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                    const Clock& clock, QObject* parent = nullptr);

    /// The wording of this runner's failures: "failed to launch codex: …",
    /// "codex CLI not found", "Codex is still running".
    static RunnerError::Texts errorTexts();

    /// The answer file of the run in progress or the last one started;
    /// empty before the first.
    QString answerFilePath() const { return m_answerFilePath; }

private:
    struct CodexRun;

    std::unique_ptr<Run> newRun(const QString& prompt, QString& failure) override;
    bool decodeLine(Run& run, const QByteArray& line) override;
    bool finishOutput(Run& run) override;
    bool completesOnSuccess(const Run& run) const override;

    QString m_answerFilePath;
};

} // namespace Orv
