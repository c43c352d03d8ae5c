// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/SystemControl.h"

#include <QString>

namespace Orv {

/// A command that starts one operation of the `SystemControl` (sleep, lock,
/// empty the trash …) and returns at once: the launcher never waits for the
/// desktop, and any confirmation comes from the desktop itself. It ignores
/// its argument and reports nothing. Main thread only.
class SystemCommand final : public Command {
public:
    /// A member of `SystemControl` that starts an operation.
    using Operation = QCoro::Task<> (SystemControl::*)();

    /// The command `id`, titled `title` over `subtitle`, that starts
    /// `operation` of `control`; `control` must outlive the command.
    SystemCommand(CommandID id, QString title, QString subtitle, SystemControl& control,
                  Operation operation);

    /// The title given.
    QString title() const override;
    /// The subtitle given, or set later.
    std::optional<QString> subtitle() const override;
    /// Shows `subtitle` from now on.
    void setSubtitle(QString subtitle) { m_subtitle = std::move(subtitle); }
    /// Starts the operation and returns before it finishes.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    QString m_title;
    QString m_subtitle;
    SystemControl& m_control;
    Operation m_operation;
};

} // namespace Orv
