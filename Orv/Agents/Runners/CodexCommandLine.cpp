// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/CodexCommandLine.h"

#include "Core/Storage/Json.h"

namespace Orv {

using namespace Qt::StringLiterals;

QStringList codexArguments(const WorkspaceCWD& cwd, const QString& modelID,
                           const QString& answerFilePath, const QString& prompt) {
    QStringList arguments{
        u"exec"_s,
        u"--json"_s,
        u"--ephemeral"_s,
        u"--cd"_s,
        cwd.url.toLocalFile(),
        u"--model"_s,
        modelID,
        u"--skip-git-repo-check"_s,
        u"--sandbox"_s,
        u"workspace-write"_s,
        u"--output-last-message"_s,
        answerFilePath,
    };
    // The tool reads a leading "-" as an option even in last place; "--" ends
    // its options. Other prompts keep the plain form.
    if (prompt.startsWith(u'-'))
        arguments << u"--"_s;
    arguments << prompt;
    return arguments;
}

QString codexAnswerFileName(const QUuid& sessionUUID, const QUuid& runID) {
    return u"orv-codex-"_s + Json::uuidText(sessionUUID) + u'-' + Json::uuidText(runID) + u".txt"_s;
}

} // namespace Orv
