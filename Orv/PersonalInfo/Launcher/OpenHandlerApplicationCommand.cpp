// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/DefaultApplications.h"
#include "Platform/UserEventTime.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// The handler of the first of `mimeTypes` that has one, and whether there
// was one in `found`. `defaultApplications` outlives every look-up.
QCoro::Task<std::optional<QString>> findHandler(const DefaultApplications& defaultApplications,
                                                QStringList mimeTypes,
                                                std::shared_ptr<std::optional<bool>> found) {
    std::optional<QString> desktopFile;
    // The list was taken by value and lives in the coroutine's frame, so the loop can go on after
    // a wait even when the command is gone. An empty list finds no handler.
    for (const QString& mimeType : std::as_const(mimeTypes)) {
        desktopFile = co_await defaultApplications.desktopFileFor(mimeType);
        if (desktopFile)
            break;
    }
    *found = desktopFile.has_value();
    co_return desktopFile;
}

} // namespace

// m_handlerFound points to an empty optional from the start, so it can be read before a look-up
// has answered.
OpenHandlerApplicationCommand::OpenHandlerApplicationCommand(
    CommandID id, Texts texts, const QLoggingCategory& category,
    const DefaultApplications& defaultApplications, ApplicationLauncher& launcher,
    const UserEventTime& eventTime, Listing listing)
    : Command(std::move(id))
    , m_texts(std::move(texts))
    , m_category(category)
    , m_defaultApplications(defaultApplications)
    , m_launcher(launcher)
    , m_eventTime(eventTime)
    , m_listing(listing)
    , m_handlerFound(std::make_shared<std::optional<bool>>()) {}

// The flag is set before the look-up starts and is not reset, so later calls do nothing. A command
// that is always listed starts none, as its listing does not depend on the answer. The task can be
// dropped: a QCoro task starts at once and runs on without its handle, and the answer arrives
// through m_handlerFound.
void OpenHandlerApplicationCommand::lookForHandler() {
    if (m_listing != Listing::WhileAHandlerIsInstalled || m_lookedForHandler)
        return;
    m_lookedForHandler = true;
    (void)findHandler(m_defaultApplications, m_texts.mimeTypes, m_handlerFound);
}

// An unknown answer counts as found; only a look-up that ended without a handler hides the
// command.
bool OpenHandlerApplicationCommand::showsInCommandList() const {
    return m_listing == Listing::Always || m_handlerFound->value_or(true);
}

QCoro::Task<> OpenHandlerApplicationCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
OpenHandlerApplicationCommand::performReportingFailure(std::optional<AnyCommandArgument>) {
    // Copies: the registry may replace this command while it waits.
    ApplicationLauncher& launcher = m_launcher;
    const UserEventTime& eventTime = m_eventTime;
    const QLoggingCategory& category = m_category;
    const Texts texts = m_texts;
    // The members are last used here: past this wait only the locals above are read. The look-up
    // also refreshes m_handlerFound, so a run can hide the command or list it again.
    const std::optional<QString> desktopFile =
        co_await findHandler(m_defaultApplications, texts.mimeTypes, m_handlerFound);
    const QString types = texts.mimeTypes.join(u", "_s);
    if (!desktopFile) {
        qCWarning(category).noquote()
            << u"orv: no application opens %1 (%2): nothing was opened"_s.arg(texts.contents,
                                                                              types);
        co_return u"No application for %1 is installed"_s.arg(texts.contents);
    }
    const QString path = *desktopFile;
    // The event time is read after the look-up, so it is the latest one when the application is
    // started.
    if (const std::optional<QString> error =
            co_await launcher.openApplication(path, eventTime.lastUserEventTime())) {
        qCWarning(category).noquote() << u"orv: the application %1 for %2 did not start: %3"_s.arg(
            path, texts.contents, *error);
        co_return u"Couldn't open the application for %1"_s.arg(texts.contents);
    }
    co_return std::nullopt;
}

} // namespace Orv
