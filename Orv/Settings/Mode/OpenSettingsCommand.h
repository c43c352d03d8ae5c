// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "orv.settings.open" ("Open"): listed in the command list, so it can carry
/// an alias, and does nothing. The Settings row enters its mode instead of
/// running it. Main thread only.
class OpenSettingsCommand final : public Command {
public:
    OpenSettingsCommand();

    /// Ignores `argument` and returns.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
