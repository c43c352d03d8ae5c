// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// Replaces the whole clipboard with the plain text it is given (a QString)
/// or, for a meeting link, the link's text (a QUrl), exactly as given. The
/// calendar registers it as "orv.calendar.copyEventTitle",
/// "orv.calendar.copyEventDetails" (the row composes the details) and
/// "orv.calendar.copyMeetingLink" (not listed); the contacts as
/// "orv.contacts.copyName", "…copyEmail" and "…copyPhone" (listed). Main
/// thread only.
class CopyTextCommand final : public Command {
public:
    /// What the command takes.
    enum class Argument { Text, Url };
    /// Whether the settings' list of commands shows it.
    enum class Listing { Listed, Unlisted };

    CopyTextCommand(CommandID id, QString title, Argument argument, Listing listing,
                    Clipboard& clipboard);
    QString title() const override { return m_title; }
    bool showsInCommandList() const override { return m_listing == Listing::Listed; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QString m_title;
    Argument m_argument;
    Listing m_listing;
    Clipboard& m_clipboard;
};

} // namespace Orv
