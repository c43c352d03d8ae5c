// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/DefaultApplications.h"
#include "Platform/UserEventTime.h"

using namespace Qt::StringLiterals;

namespace Orv {

OpenHandlerApplicationCommand::OpenHandlerApplicationCommand(
    CommandID id, Texts texts, const QLoggingCategory& category,
    const DefaultApplications& defaultApplications, ApplicationLauncher& launcher,
    const UserEventTime& eventTime)
    : Command(std::move(id))
    , m_texts(std::move(texts))
    , m_category(category)
    , m_defaultApplications(defaultApplications)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QCoro::Task<> OpenHandlerApplicationCommand::perform(std::optional<AnyCommandArgument>) {
    // Copies: the registry may replace this command while it waits.
    ApplicationLauncher& launcher = m_launcher;
    const UserEventTime& eventTime = m_eventTime;
    const QLoggingCategory& category = m_category;
    const Texts texts = m_texts;
    const std::optional<QString> desktopFile =
        co_await m_defaultApplications.desktopFileFor(texts.mimeType);
    if (!desktopFile) {
        qCWarning(category).noquote()
            << u"orv: no application opens %1 (%2): nothing was opened"_s.arg(texts.contents,
                                                                              texts.mimeType);
        co_return;
    }
    const QString path = *desktopFile;
    if (const std::optional<QString> error =
            co_await launcher.openApplication(path, eventTime.lastUserEventTime())) {
        qCWarning(category).noquote() << u"orv: the application %1 for %2 did not start: %3"_s.arg(
            path, texts.contents, *error);
    }
}

} // namespace Orv
