// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/CodexExecRunner.h"

#include "Agents/Runners/AgentProcessLaunch.h"
#include "Agents/Runners/CodexCommandLine.h"
#include "Agents/Runners/CodexLineDecoder.h"
#include "Agents/Setup/AgentToolLocation.h"
#include "Core/Storage/PrivateTempFolder.h"

#include <QFile>
#include <QUtf8StringView>

namespace Orv {

using namespace Qt::StringLiterals;

// Supplies the steps in which a codex run differs from the shared one: building the command line,
// decoding a line and completing the output after the last line. What belongs to one run travels
// in its own object, which `newRun` creates and the later steps get back as a `Run&` and downcast.
// Decoding sets two flags there; `finishOutput` reads one and `completesOnSuccess` the other, so
// that neither the answer nor the completion is reported a second time.
struct CodexExecRunner::CodexRun : Run {
    QString answerFile;
    /// An `assistantText` came from a line of this run.
    bool emittedFinalMessage = false;
    /// A `completion` came from a line of this run.
    bool emittedCompletion = false;
};

CodexExecRunner::CodexExecRunner(Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                                 const Clock& clock, QObject* parent)
    : AgentExecRunner({errorTexts(), resolveCodexExecutable}, std::move(setup),
                      std::move(callbacks), reaper, clock, parent) {}

RunnerError::Texts CodexExecRunner::errorTexts() {
    return {u"codex"_s, u"Codex is still running"_s,
            AgentToolLocation::codex().environmentVariable};
}

std::unique_ptr<AgentExecRunner::Run> CodexExecRunner::newRun(const QString& prompt,
                                                              QString& failure) {
    const std::optional<QString> folder = PrivateTempFolder::ensure();
    // No folder means no run: the caller gets null and the reason in `failure`.
    if (!folder) {
        failure = notPrivateFolderFailure(PrivateTempFolder::path());
        return nullptr;
    }
    auto run = std::make_unique<CodexRun>();
    // The fresh id gives each run its own file, so an answer left by an earlier prompt of the
    // session is never read as this one's.
    run->answerFile =
        *folder + u'/' + codexAnswerFileName(setup().sessionUUID, QUuid::createUuid());
    run->arguments = codexArguments(setup().cwd.value_or(WorkspaceCWD()), setup().modelID,
                                    run->answerFile, prompt);
    m_answerFilePath = run->answerFile;
    return run;
}

bool CodexExecRunner::decodeLine(Run& run, const QByteArray& line) {
    auto& codex = static_cast<CodexRun&>(run);
    const std::optional<AgentEvent> event = parseCodexLine(line, now());
    if (!event)
        return true;
    if (event->is<AgentEvent::AssistantText>())
        codex.emittedFinalMessage = true;
    if (event->is<AgentEvent::Completion>())
        codex.emittedCompletion = true;
    return deliver(*event);
}

bool CodexExecRunner::finishOutput(Run& run) {
    const auto& codex = static_cast<const CodexRun&>(run);
    QFile file(codex.answerFile);
    // The flag is tested first, so the file is not even opened when a line already gave the
    // answer. A file that cannot be opened is no error here.
    if (codex.emittedFinalMessage || !file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    if (!QUtf8StringView(bytes).isValidUtf8())
        return true;
    const QString answer = QString::fromUtf8(bytes).trimmed();
    if (answer.isEmpty())
        return true;
    return deliver(AgentEvent::make(AgentEvent::AssistantText{answer, now()}));
}

bool CodexExecRunner::completesOnSuccess(const Run& run) const {
    // A "turn.completed" line without a "usage" object decodes to no event, so the flag stays
    // false and the plain completion still follows.
    return !static_cast<const CodexRun&>(run).emittedCompletion;
}

} // namespace Orv
