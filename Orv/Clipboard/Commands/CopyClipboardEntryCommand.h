// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;
class ClipboardStore;

/// "orv.clipboard.copy" ("Copy"): puts a history entry, named by its id (a
/// QUuid), back on the clipboard. The content is made first: an entry with
/// nothing to write (an image whose file is gone) leaves the clipboard as it
/// was and is reported to the user ("The image is no longer available") in
/// place of the action's "Copied". An argument that is no QUuid, or an id
/// no longer in the history, does nothing. Main thread only.
class CopyClipboardEntryCommand final : public Command {
public:
    /// A command over `store` and `clipboard`, which must outlive it.
    CopyClipboardEntryCommand(ClipboardStore& store, Clipboard& clipboard);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    ClipboardStore& m_store;
    Clipboard& m_clipboard;
};

} // namespace Orv
