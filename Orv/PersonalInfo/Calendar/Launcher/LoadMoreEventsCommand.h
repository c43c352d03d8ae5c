// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <QPointer>

namespace Orv {

class CalendarProvider;

/// "orv.calendar.loadMore": widens the provider's agenda to the days it is
/// given (an int), never narrowing it, and searches again. Holds the
/// provider weakly. Not listed. Main thread only.
class LoadMoreEventsCommand final : public Command {
public:
    explicit LoadMoreEventsCommand(CalendarProvider* provider);
    QString title() const override;
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QPointer<CalendarProvider> m_provider;
};

} // namespace Orv
