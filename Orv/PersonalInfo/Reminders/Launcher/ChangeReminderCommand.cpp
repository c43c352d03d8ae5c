// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/ChangeReminderCommand.h"

#include "PersonalInfo/PersonalInfoLogging.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"

namespace Orv {

// Runs an injected change on the reminder store and turns its outcome into nothing or one line of
// failure text. `perform` goes through `performReportingFailure` and drops that text, so both
// entries log and refresh alike. The provider is watched through a `QPointer`, not owned, and may
// be gone before the command is.
ChangeReminderCommand::ChangeReminderCommand(CommandID id, Texts texts, Change change,
                                             QPointer<RemindersProvider> provider)
    : Command(std::move(id))
    , m_texts(std::move(texts))
    , m_change(std::move(change))
    , m_provider(std::move(provider)) {}

QCoro::Task<> ChangeReminderCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
ChangeReminderCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    if (!m_change)
        co_return std::nullopt;
    const ReminderChange change = m_change(argument);
    // Tested apart from the reason below: a change with neither schedules no search and reports
    // nothing.
    if (change.isSaved() && m_provider)
        m_provider->scheduleSearch();
    if (const std::optional<QString>& reason = change.reason()) {
        const QString failure = m_texts.failureLead + u": " + *reason;
        qCWarning(lcRemindersLauncher).noquote() << u"orv: " + failure;
        co_return failure;
    }
    co_return std::nullopt;
}

} // namespace Orv
