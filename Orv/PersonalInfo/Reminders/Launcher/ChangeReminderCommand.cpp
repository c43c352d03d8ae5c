// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/ChangeReminderCommand.h"

#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"

namespace Orv {

ChangeReminderCommand::ChangeReminderCommand(CommandID id, QString title,
                                             std::optional<QString> subtitle, Change change,
                                             QPointer<RemindersProvider> provider)
    : Command(std::move(id))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_change(std::move(change))
    , m_provider(std::move(provider)) {}

QCoro::Task<> ChangeReminderCommand::perform(std::optional<AnyCommandArgument> argument) {
    if (m_change && m_change(argument) && m_provider)
        m_provider->scheduleSearch();
    co_return;
}

} // namespace Orv
