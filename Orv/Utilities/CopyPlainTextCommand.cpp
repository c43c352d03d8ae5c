// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/CopyPlainTextCommand.h"

#include "Platform/Clipboard.h"

namespace Orv {

// Serves listed and unlisted ids with one class: the constructor's `listing` is kept and reported
// as given, while the text arrives with each run.
CopyPlainTextCommand::CopyPlainTextCommand(CommandID id, Listing listing, Clipboard& clipboard)
    : Command(std::move(id))
    , m_listing(listing)
    , m_clipboard(clipboard) {}

bool CopyPlainTextCommand::showsInCommandList() const {
    return m_listing == Listing::Listed;
}

QCoro::Task<> CopyPlainTextCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QString* text = commandArgument<QString>(argument);
    // Leaves before the clear, so the clipboard keeps its old content.
    if (!text)
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(*text);
}

} // namespace Orv
