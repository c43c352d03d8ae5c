// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/PasteServices.h"

namespace Orv {

class ClipboardStore;

/// "orv.clipboard.paste" ("Paste"): pastes a history entry, named by its id
/// (a QUuid), into the application under the panel: hides the panel, waits
/// 80 ms, then, when the entry has something to write, clears the clipboard,
/// writes it and presses Ctrl+V. An argument that is no QUuid, or an id no
/// longer in the history, does nothing at all. Main thread only.
class PasteClipboardEntryCommand final : public Command {
public:
    /// A command over `store`, which must outlive it.
    PasteClipboardEntryCommand(ClipboardStore& store, PasteServices services);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    ClipboardStore& m_store;
    PasteServices m_services;
};

} // namespace Orv
