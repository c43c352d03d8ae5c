// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/OpenAgentFileCommand.h"

#include "Platform/ApplicationLauncher.h"

#include <QUrl>

namespace Orv {

OpenAgentFileCommand::OpenAgentFileCommand(ApplicationLauncher& launcher)
    : Command("orv.agent.openFile")
    , m_launcher(launcher) {}

QCoro::Task<> OpenAgentFileCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QUrl* url = commandArgument<QUrl>(argument);
    if (!url || !url->isLocalFile())
        co_return;
    // Whether the opener found an application is not the user's to be told
    // here: the file is theirs and opens in their editor or not at all.
    (void)co_await m_launcher.openFile(url->toLocalFile());
}

} // namespace Orv
