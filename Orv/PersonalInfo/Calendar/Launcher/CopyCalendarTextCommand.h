// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// Replaces the whole clipboard with the plain text it is given (a QString)
/// or, for a meeting link, the link's text (a QUrl). The calendar registers
/// it as "orv.calendar.copyEventTitle", "orv.calendar.copyEventDetails" (the
/// row composes the details) and "orv.calendar.copyMeetingLink". Not listed.
/// Main thread only.
class CopyCalendarTextCommand final : public Command {
public:
    /// What the command takes.
    enum class Argument { Text, Url };

    CopyCalendarTextCommand(CommandID id, QString title, Argument argument, Clipboard& clipboard);
    QString title() const override { return m_title; }
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QString m_title;
    Argument m_argument;
    Clipboard& m_clipboard;
};

} // namespace Orv
