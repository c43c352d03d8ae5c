// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// "orv.files.copyCommandLine": puts its `QString` argument, a command line
/// the user is told to run ("sudo updatedb"), on the clipboard as text,
/// after clearing it. Does nothing without a text. Unlisted. Main thread
/// only.
class CopyCommandLineCommand final : public Command {
public:
    /// The command writing to `clipboard`, which must outlive it.
    explicit CopyCommandLineCommand(Clipboard& clipboard);

    /// False: it only serves the notice row's Return.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Clipboard& m_clipboard;
};

} // namespace Orv
