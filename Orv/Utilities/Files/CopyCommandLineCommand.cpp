// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/CopyCommandLineCommand.h"

#include "Platform/Clipboard.h"

namespace Orv {

// Holds only a clipboard reference under one fixed id; the row that runs it supplies the text.
CopyCommandLineCommand::CopyCommandLineCommand(Clipboard& clipboard)
    : Command("orv.files.copyCommandLine")
    , m_clipboard(clipboard) {}

bool CopyCommandLineCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> CopyCommandLineCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QString* commandLine = commandArgument<QString>(argument);
    // Tested before the clear, so a run without a text leaves the clipboard as it was.
    if (!commandLine)
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(*commandLine);
}

} // namespace Orv
