// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/GrokExecRunner.h"

#include "Agents/Runners/GrokCommandLine.h"
#include "Agents/Runners/GrokLineDecoder.h"
#include "Agents/Setup/AgentToolLocation.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Runs grok through the shared runner's steps and collects, beside the events it passes on, the
// text an answer can be rebuilt from. `decodeLine` adds every line's plain text to the run's
// object and notes whether a final answer came; `finishOutput` uses the collected text only when
// none did.
struct GrokExecRunner::GrokRun : Run {
    /// The streamed fragments and plain output lines of this run.
    QString plainOutput;
    /// An `assistantText` came from a line of this run.
    bool emittedFinalMessage = false;
};

GrokExecRunner::GrokExecRunner(Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                               const Clock& clock, QObject* parent)
    : AgentExecRunner({errorTexts(), resolveGrokExecutable}, std::move(setup), std::move(callbacks),
                      reaper, clock, parent) {}

RunnerError::Texts GrokExecRunner::errorTexts() {
    return {u"grok"_s, u"Grok is still running"_s, AgentToolLocation::grok().environmentVariable};
}

std::unique_ptr<AgentExecRunner::Run> GrokExecRunner::newRun(const QString& prompt, QString&) {
    auto run = std::make_unique<GrokRun>();
    run->arguments = grokArguments(prompt, setup().cwd.value_or(WorkspaceCWD()), setup().modelID);
    return run;
}

bool GrokExecRunner::decodeLine(Run& run, const QByteArray& line) {
    auto& grok = static_cast<GrokRun&>(run);
    GrokLineOutput output = parseGrokLine(line, now());
    // Collected before anything is delivered, so the text is kept even if `deliver` returns false
    // and ends this line early.
    grok.plainOutput += output.plainText;
    if (output.fragment && !deliver(*output.fragment))
        return false;
    if (!output.event)
        return true;
    // An error event leaves the flag unset, so text collected around it is still delivered as the
    // answer at the end.
    if (output.event->is<AgentEvent::AssistantText>())
        grok.emittedFinalMessage = true;
    return deliver(*output.event);
}

bool GrokExecRunner::finishOutput(Run& run) {
    const auto& grok = static_cast<const GrokRun&>(run);
    // Fragments "Hel" and "lo" give "Hello"; plain lines "a" and "b" keep the line feed between
    // them and lose the last one.
    const QString answer = grok.plainOutput.trimmed();
    if (answer.isEmpty() || grok.emittedFinalMessage)
        return true;
    return deliver(AgentEvent::make(AgentEvent::AssistantText{answer, now()}));
}

bool GrokExecRunner::completesOnSuccess(const Run&) const {
    // `parseGrokLine` makes only answers and errors, never a completion, so there is none to
    // duplicate.
    return true;
}

} // namespace Orv
