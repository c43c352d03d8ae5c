// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/WorkspaceCWD.h"

#include <QString>
#include <QStringList>
#include <QUuid>

namespace Orv {

/// The arguments of one non-interactive `codex` run (the executable is not
/// among them): "exec", "--json", "--ephemeral", "--cd" and `cwd`'s path,
/// "--model" and `modelID`, "--skip-git-repo-check", "--sandbox"
/// "workspace-write", "--output-last-message" and `answerFilePath`, then the
/// prompt, unchanged, as the last argument. A prompt beginning with "-" is
/// preceded by "--", so a pasted "--sandbox …" stays the prompt instead of
/// becoming an option. Pure; any thread.
QStringList codexArguments(const WorkspaceCWD& cwd, const QString& modelID,
                           const QString& answerFilePath, const QString& prompt);

/// The name of a run's answer file, where the tool writes its last message:
/// "orv-codex-", the session id, "-", the run's own id, ".txt", both ids in
/// upper case with hyphens. Pure; any thread.
QString codexAnswerFileName(const QUuid& sessionUUID, const QUuid& runID);

} // namespace Orv
