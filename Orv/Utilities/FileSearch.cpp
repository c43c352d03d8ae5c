// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/FileSearch.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/CopyFilePathCommand.h"
#include "Utilities/FileSearchProvider.h"
#include "Utilities/OpenFileCommand.h"
#include "Utilities/RevealFileCommand.h"
#include "Utilities/TrashFileCommand.h"

namespace Orv {

// Hooks file search into the two registries: a provider that finds files, and the commands that
// open, reveal, copy the path of and trash them. The provider keeps references to the index and
// the clock, and the copy command one to the clipboard, so these must outlive what is registered
// here.
void registerFileCommands(ContributionRegistry& contributions, CommandRegistry& commands,
                          const FileSearchServices& services) {
    contributions.registerProvider(
        std::make_shared<FileSearchProvider>(services.index, services.clock));
    commands.registerCommand(std::make_shared<OpenFileCommand>(services.launcher));
    commands.registerCommand(std::make_shared<RevealFileCommand>(
        services.fileManager, services.launcher, services.eventTime));
    commands.registerCommand(std::make_shared<CopyFilePathCommand>(services.clipboard));
    commands.registerCommand(std::make_shared<TrashFileCommand>());
}

} // namespace Orv
