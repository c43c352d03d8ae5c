// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kaomoji/Faces/PasteFaceCommand.h"

namespace Orv {

// Pastes the face it is handed by giving pasteAfterHiding a coroutine that produces the clipboard
// content, then awaiting the result.
PasteFaceCommand::PasteFaceCommand(PasteServices paste)
    : Command(commandID)
    , m_paste(std::move(paste)) {}

bool PasteFaceCommand::showsInCommandList() const {
    return false;
}

// recipe: begin commandPerform
QCoro::Task<> PasteFaceCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QString* face = commandArgument<QString>(argument);
    if (!face)
        co_return;
    // The lambda captures a copy of the face, so it does not depend on the argument `face` points
    // into.
    auto pasted =
        pasteAfterHiding(m_paste, [face = *face]() -> QCoro::Task<std::optional<ClipboardContent>> {
            co_return ClipboardContent::plainText(face);
        });
    co_await std::move(pasted);
}
// recipe: end commandPerform

} // namespace Orv
