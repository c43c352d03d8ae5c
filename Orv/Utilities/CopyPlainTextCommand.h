// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// Puts its QString argument on the clipboard as plain text, after clearing
/// it; does nothing without a QString argument. Shows nothing itself: the
/// row that runs it toasts. Registered as "orv.calculator.copyResult" (a
/// calculation's display text) and, unlisted, "orv.files.copyCommandLine"
/// (a command line the user is told to run, "sudo updatedb"). Main thread
/// only.
class CopyPlainTextCommand final : public Command {
public:
    /// Whether the settings' list of commands shows it.
    enum class Listing { Listed, Unlisted };

    /// The command `id` writing to `clipboard`, which must outlive it.
    CopyPlainTextCommand(CommandID id, Listing listing, Clipboard& clipboard);

    bool showsInCommandList() const override;
    /// Clears the clipboard, then writes the text argument to it.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Listing m_listing;
    Clipboard& m_clipboard;
};

} // namespace Orv
