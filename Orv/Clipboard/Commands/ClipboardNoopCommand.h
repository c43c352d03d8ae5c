// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "orv.clipboard.noop" ("Noop"): the primary command of the "Clipboard
/// History" row, whose mode is entered instead; it does nothing and is not
/// listed. Main thread only.
class ClipboardNoopCommand final : public Command {
public:
    ClipboardNoopCommand();

    /// False.
    bool showsInCommandList() const override;
    /// Ignores `argument` and returns.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
