// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/ReminderStore.h"

#include <QPointer>

#include <functional>

namespace Orv {

class RemindersProvider;

/// A reminder command that changes the store: "orv.reminders.add",
/// "…complete", "…delete" and "…setDueDate". It runs its change with the
/// argument, and when the change is saved the provider searches again, so
/// the list shows it at once. A change the store refused with a reason is
/// reported to the user as `failureLead`, ": " and the reason ("Couldn't
/// add the reminder: no task list in ~/.calendars"), so the panel stays
/// with what was typed. A change reads its own argument and does nothing
/// for a missing one or one of another type. Not listed. Main thread only.
class ChangeReminderCommand final : public Command {
public:
    using Change = std::function<ReminderChange(const std::optional<AnyCommandArgument>& argument)>;

    struct Texts {
        QString title;
        std::optional<QString> subtitle;
        /// What a refusal's line begins with ("Couldn't add the reminder").
        QString failureLead;
    };

    ChangeReminderCommand(CommandID id, Texts texts, Change change,
                          QPointer<RemindersProvider> provider);
    QString title() const override { return m_texts.title; }
    std::optional<QString> subtitle() const override { return m_texts.subtitle; }
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    Texts m_texts;
    Change m_change;
    QPointer<RemindersProvider> m_provider;
};

} // namespace Orv
