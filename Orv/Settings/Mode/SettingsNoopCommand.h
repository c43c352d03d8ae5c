// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "orv.settings.noop" ("Noop"): what Return runs on the settings panel's
/// row; it does nothing and is not listed. Main thread only.
class SettingsNoopCommand final : public Command {
public:
    SettingsNoopCommand();

    /// False: the command has no use of its own to offer.
    bool showsInCommandList() const override;
    /// Ignores `argument` and returns.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
