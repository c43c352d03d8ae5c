// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentExecRunner.h"

namespace Orv {

/// Drives the `grok` tool: every prompt starts one non-interactive run that
/// answers it alone and exits. Its lines are decoded by `parseGrokLine`:
/// streamed fragments (all at block 0), a final text, errors, and plain
/// text for lines that are no JSON object.
///
/// A run ends with: when no final text came, the run's fragments and plain
/// lines joined and trimmed as `assistantText`; then, after a non-zero
/// status, one `streamError`, else a `completion` (after every successful
/// run); then `onClose`. Main thread.
class GrokExecRunner final : public AgentExecRunner {
    Q_OBJECT
public:
    /// A runner that has started nothing yet. `reaper` takes the tool of a
    /// run that is dropped while it runs; `clock` stamps the events. Both
    /// outlive the runner.
    GrokExecRunner(Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                   const Clock& clock, QObject* parent = nullptr);

    /// The wording of this runner's failures: "failed to launch grok: …",
    /// "grok CLI not found", "Grok is still running".
    static RunnerError::Texts errorTexts();

private:
    struct GrokRun;

    std::unique_ptr<Run> newRun(const QString& prompt, QString& failure) override;
    bool decodeLine(Run& run, const QByteArray& line) override;
    bool finishOutput(Run& run) override;
    bool completesOnSuccess(const Run& run) const override;
};

} // namespace Orv
