// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <QLoggingCategory>
#include <QStringList>

#include <memory>

namespace Orv {

class ApplicationLauncher;
class DefaultApplications;
class UserEventTime;

/// Starts the desktop's application for one kind of file (the calendar for
/// `text/calendar`, the address book for `text/vcard`), the handler that
/// `DefaultApplications` names for the first of `mimeTypes` that has one.
/// Without one nothing opens and the user is told ("No application for
/// calendars is installed"), as when the start fails; each also leaves one
/// line in the command's category. Takes no argument. Main thread only.
class OpenHandlerApplicationCommand final : public Command {
public:
    struct Texts {
        QString title;
        std::optional<QString> subtitle;
        /// The content types whose handler is started, the first that has
        /// one.
        QStringList mimeTypes;
        /// What the application shows, for the user and the log
        /// ("calendars").
        QString contents;
    };

    /// Whether the command is offered in the command list.
    enum class Listing {
        Always,
        /// Once a look-up (`lookForHandler`, and again at each run) found
        /// no handler, it is not.
        WhileAHandlerIsInstalled,
    };

    OpenHandlerApplicationCommand(CommandID id, Texts texts, const QLoggingCategory& category,
                                  const DefaultApplications& defaultApplications,
                                  ApplicationLauncher& launcher, const UserEventTime& eventTime,
                                  Listing listing = Listing::Always);
    QString title() const override { return m_texts.title; }
    std::optional<QString> subtitle() const override { return m_texts.subtitle; }
    bool showsInCommandList() const override;
    /// A command listed while a handler is installed looks for it in the
    /// background, the first time: it reads the desktop's application
    /// folders, which the launch need not wait for (the feature asks when
    /// Orv first becomes active, before anything searches the commands).
    /// Until a look-up answers, the command is listed.
    void lookForHandler();
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    Texts m_texts;
    const QLoggingCategory& m_category;
    const DefaultApplications& m_defaultApplications;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
    Listing m_listing;
    bool m_lookedForHandler = false;
    /// What the last look-up found: unknown until one answered. Shared with
    /// the look-ups, which may outlive the command.
    std::shared_ptr<std::optional<bool>> m_handlerFound;
};

} // namespace Orv
