// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// "orv.files.copyPath": puts the plain path (no "file://") of the file its
/// `QUrl` argument names on the clipboard as text, after clearing it. Does
/// nothing without a local file URL. Main thread only.
class CopyFilePathCommand final : public Command {
public:
    /// The command writing to `clipboard`, which must outlive it.
    explicit CopyFilePathCommand(Clipboard& clipboard);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Clipboard& m_clipboard;
};

} // namespace Orv
