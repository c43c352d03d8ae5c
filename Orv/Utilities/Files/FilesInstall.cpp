// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FilesInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/CopyPlainTextCommand.h"
#include "Utilities/Files/CopyFilePathCommand.h"
#include "Utilities/Files/FileSearchProvider.h"
#include "Utilities/Files/OpenFileCommand.h"
#include "Utilities/Files/RevealFileCommand.h"
#include "Utilities/Files/TrashFileCommand.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Connects file search to the launcher: the provider goes into one registry with its placement and
// switch, the commands into the other. Rows name their commands by id only, so the ids registered
// here must match those in the rows' invocations.
void installFiles(ContributionRegistry& contributions, CommandRegistry& commands,
                  const FileSearchServices& services) {
    // The provider and its rows refer to the clock, and the provider to the index, so both must
    // outlive them.
    contributions.registerProvider(
        std::make_shared<FileSearchProvider>(services.index, services.clock),
        ProviderPlacement{
            9, ProviderSwitch{u"Files"_s, u"File search (plocate)"_s, u"doc"_s, /*position=*/10}});
    commands.registerCommand(std::make_shared<OpenFileCommand>(services.launcher));
    commands.registerCommand(std::make_shared<RevealFileCommand>(
        services.fileManager, services.launcher, services.eventTime));
    // Holds a reference to the same clipboard as the command registered next; it must outlive
    // both.
    commands.registerCommand(std::make_shared<CopyFilePathCommand>(services.clipboard));
    // The index notice row's Return: the command line it names.
    commands.registerCommand(std::make_shared<CopyPlainTextCommand>(
        "orv.files.copyCommandLine", CopyPlainTextCommand::Listing::Unlisted, services.clipboard));
    commands.registerCommand(std::make_shared<TrashFileCommand>());
}

} // namespace Orv
