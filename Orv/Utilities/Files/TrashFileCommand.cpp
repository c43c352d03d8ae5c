// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/TrashFileCommand.h"

#include "Utilities/Files/FileCommandArgument.h"

#include <QFile>

namespace Orv {

// Turns the argument into a local path and hands it to Qt's trash call; nothing is awaited, so the
// move is over when `perform` returns.
TrashFileCommand::TrashFileCommand()
    : Command("orv.files.trash") {}

QCoro::Task<> TrashFileCommand::perform(std::optional<AnyCommandArgument> argument) {
    const std::optional<QString> path = fileCommandPath(argument);
    if (!path)
        co_return;
    QFile::moveToTrash(*path);
}

} // namespace Orv
