// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/PermissionStatus.h"

#include <QPointer>

#include <functional>

namespace Orv {

class CalendarProvider;

/// "orv.calendar.requestAccess": asks for calendar access, then has the
/// provider's store look again and its rows rebuilt. The request opens the
/// settings itself when access stays denied, so this never does. Holds the
/// provider weakly. Takes no argument; not listed. Main thread only.
class RequestCalendarAccessCommand final : public Command {
public:
    using Request = std::function<QCoro::Task<PermissionStatus>()>;

    RequestCalendarAccessCommand(CalendarProvider* provider, Request requestPermission);
    QString title() const override;
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QPointer<CalendarProvider> m_provider;
    Request m_requestPermission;
};

} // namespace Orv
