// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "Open Reminders.app". The Linux desktop names no application for
/// reminders (no content type of their own, no URL scheme), so this opens
/// nothing and says so in one "orv.reminders" line. Takes no argument;
/// listed. Main thread only.
class OpenRemindersAppCommand final : public Command {
public:
    OpenRemindersAppCommand();
    QString title() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
