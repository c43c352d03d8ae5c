// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ClipboardStore;

/// "orv.clipboard.pin" ("Pin"): flips the pin of the history entry named by
/// its id (a QUuid). Any other argument does nothing; an unknown id changes
/// nothing. Main thread only.
class PinClipboardEntryCommand final : public Command {
public:
    /// A command over `store`, which must outlive it.
    explicit PinClipboardEntryCommand(ClipboardStore& store);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    ClipboardStore& m_store;
};

} // namespace Orv
