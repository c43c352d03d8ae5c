// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/RequestAccessCommand.h"

namespace Orv {

RequestAccessCommand::RequestAccessCommand(CommandID id, QString title, Request requestPermission,
                                           std::function<void()> afterwards)
    : Command(std::move(id))
    , m_title(std::move(title))
    , m_requestPermission(std::move(requestPermission))
    , m_afterwards(std::move(afterwards)) {}

QCoro::Task<> RequestAccessCommand::perform(std::optional<AnyCommandArgument>) {
    // Copies: the registry may replace this command while the request waits.
    const Request request = m_requestPermission;
    const std::function<void()> afterwards = m_afterwards;
    if (request)
        co_await request();
    if (afterwards)
        afterwards();
}

} // namespace Orv
