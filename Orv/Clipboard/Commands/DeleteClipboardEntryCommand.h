// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ClipboardStore;

/// "orv.clipboard.delete" ("Delete"): removes the history entry named by its
/// id (a QUuid), with its image file. Any other argument does nothing; an
/// unknown id changes nothing. Main thread only.
class DeleteClipboardEntryCommand final : public Command {
public:
    /// A command over `store`, which must outlive it.
    explicit DeleteClipboardEntryCommand(ClipboardStore& store);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    ClipboardStore& m_store;
};

} // namespace Orv
