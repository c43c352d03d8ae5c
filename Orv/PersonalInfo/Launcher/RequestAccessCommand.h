// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/PermissionStatus.h"

#include <functional>

namespace Orv {

/// Asks for access to the calendars, reminders or contacts, then runs
/// `afterwards` (the provider looks again and its rows are rebuilt). The
/// request opens the settings itself when access stays denied, so this never
/// does. Takes no argument; not listed. Main thread only.
class RequestAccessCommand final : public Command {
public:
    using Request = std::function<QCoro::Task<PermissionStatus>()>;

    /// `afterwards` must hold what it touches weakly: the provider may be
    /// gone by the time the user answers.
    RequestAccessCommand(CommandID id, QString title, Request requestPermission,
                         std::function<void()> afterwards);
    QString title() const override { return m_title; }
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QString m_title;
    Request m_requestPermission;
    std::function<void()> m_afterwards;
};

} // namespace Orv
