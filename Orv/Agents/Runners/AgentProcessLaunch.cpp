// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/AgentProcessLaunch.h"

#include "Agents/Runners/AgentChildEnvironment.h"
#include "Core/Process/BrokenPipe.h"

#include <unistd.h>

namespace Orv {

using namespace Qt::StringLiterals;

QString notPrivateFolderFailure(const QString& path) {
    return u"the folder "_s + path + u" is not a private folder of this user"_s;
}

std::optional<QString> launchAgentProcess(QProcess& process, const QString& executable,
                                          const QStringList& arguments,
                                          const std::optional<WorkspaceCWD>& cwd) {
    // The agents act there without asking: a folder others could reach or
    // swap for a link is never used.
    if (!cwd)
        return notPrivateFolderFailure(WorkspaceCWD::launcherDefaultPath());
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(cwd->url.toLocalFile());
    process.setProcessEnvironment(agentProcessEnvironment());
    // A group of its own: ending the tool ends the helpers it starts too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    ignoreBrokenPipeSignal();
    process.start();
    if (!process.waitForStarted())
        return process.errorString();
    return std::nullopt;
}

} // namespace Orv
