// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemCommand.h"

namespace Orv {

SystemCommand::SystemCommand(CommandID id, QString title, QString subtitle, SystemControl& control,
                             Operation operation)
    : Command(std::move(id))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_control(control)
    , m_operation(operation) {}

QString SystemCommand::title() const {
    return m_title;
}

std::optional<QString> SystemCommand::subtitle() const {
    return m_subtitle;
}

QCoro::Task<> SystemCommand::perform(std::optional<AnyCommandArgument>) {
    // The task is dropped, not awaited: the operation goes on by itself while
    // the panel hides.
    [[maybe_unused]] const QCoro::Task<> started = (m_control.*m_operation)();
    co_return;
}

} // namespace Orv
