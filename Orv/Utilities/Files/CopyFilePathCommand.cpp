// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/CopyFilePathCommand.h"

#include "Platform/Clipboard.h"
#include "Utilities/Files/FileCommandArgument.h"

namespace Orv {

// Leaves the checking of the argument to `fileCommandPath` and copies the path it returns; a
// rejected argument ends the run before the clear, so the clipboard keeps its content.
CopyFilePathCommand::CopyFilePathCommand(Clipboard& clipboard)
    : Command("orv.files.copyPath")
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyFilePathCommand::perform(std::optional<AnyCommandArgument> argument) {
    const std::optional<QString> path = fileCommandPath(argument);
    if (!path)
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(*path);
}

} // namespace Orv
