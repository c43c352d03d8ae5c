// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/CopyCalculatorResultCommand.h"

#include "Platform/Clipboard.h"

namespace Orv {

// Replaces the clipboard's contents with the text it is given, through a clipboard it borrows and
// does not own.
CopyCalculatorResultCommand::CopyCalculatorResultCommand(Clipboard& clipboard)
    : Command("orv.calculator.copyResult")
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyCalculatorResultCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QString* text = commandArgument<QString>(argument);
    // Checked before the clear, so a call without text keeps the old contents.
    if (!text)
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(*text);
}

} // namespace Orv
