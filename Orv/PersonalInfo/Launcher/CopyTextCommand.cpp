// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/CopyTextCommand.h"

#include "Platform/Clipboard.h"

#include <QUrl>

namespace Orv {

// Puts its argument on the clipboard as plain text. The Argument chosen at construction decides
// whether perform reads a QString or a QUrl; without one of that type it returns before the
// clipboard is cleared.
CopyTextCommand::CopyTextCommand(CommandID id, QString title, Argument argument, Listing listing,
                                 Clipboard& clipboard)
    : Command(std::move(id))
    , m_title(std::move(title))
    , m_argument(argument)
    , m_listing(listing)
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyTextCommand::perform(std::optional<AnyCommandArgument> argument) {
    std::optional<QString> text;
    if (m_argument == Argument::Text) {
        if (const QString* given = commandArgument<QString>(argument))
            text = *given;
    } else if (const QUrl* url = commandArgument<QUrl>(argument)) {
        // FullyEncoded keeps the percent-encoding: a "%20" is not copied as a space.
        text = url->toString(QUrl::FullyEncoded);
    }
    if (!text)
        co_return;
    m_clipboard.clear();
    m_clipboard.setText(*text);
}

} // namespace Orv
