// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/OpenFileCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Utilities/Files/FileCommandArgument.h"

namespace Orv {

OpenFileCommand::OpenFileCommand(ApplicationLauncher& launcher)
    : Command("orv.files.open")
    , m_launcher(launcher) {}

QCoro::Task<> OpenFileCommand::perform(std::optional<AnyCommandArgument> argument) {
    const std::optional<QString> path = fileCommandPath(argument);
    if (!path)
        co_return;
    // Started and left to run: the panel hides while the opener works.
    [[maybe_unused]] const QCoro::Task<bool> opening = m_launcher.openFile(*path);
}

} // namespace Orv
