// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <QPointer>

#include <functional>

namespace Orv {

class RemindersProvider;

/// A reminder command that changes the store: "orv.reminders.add",
/// "…complete", "…delete" and "…setDueDate". It runs its change with the
/// argument, and when the change answers true the provider searches again,
/// so the list shows it at once. A change reads its own argument and
/// answers false, doing nothing, for a missing one or one of another type.
/// Not listed. Main thread only.
class ChangeReminderCommand final : public Command {
public:
    using Change = std::function<bool(const std::optional<AnyCommandArgument>& argument)>;

    ChangeReminderCommand(CommandID id, QString title, std::optional<QString> subtitle,
                          Change change, QPointer<RemindersProvider> provider);
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QString m_title;
    std::optional<QString> m_subtitle;
    Change m_change;
    QPointer<RemindersProvider> m_provider;
};

} // namespace Orv
