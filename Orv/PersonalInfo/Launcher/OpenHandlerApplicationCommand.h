// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <QLoggingCategory>

namespace Orv {

class ApplicationLauncher;
class DefaultApplications;
class UserEventTime;

/// Starts the desktop's application for one kind of file (the calendar for
/// `text/calendar`, the address book for `text/vcard`), the handler that
/// `DefaultApplications` names. Without one nothing opens, with one line in
/// the command's category; so does a start that fails. Takes no argument;
/// listed. Main thread only.
class OpenHandlerApplicationCommand final : public Command {
public:
    struct Texts {
        QString title;
        std::optional<QString> subtitle;
        /// The content type whose handler is started.
        QString mimeType;
        /// What the application shows, for the log ("calendars").
        QString contents;
    };

    OpenHandlerApplicationCommand(CommandID id, Texts texts, const QLoggingCategory& category,
                                  const DefaultApplications& defaultApplications,
                                  ApplicationLauncher& launcher, const UserEventTime& eventTime);
    QString title() const override { return m_texts.title; }
    std::optional<QString> subtitle() const override { return m_texts.subtitle; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Texts m_texts;
    const QLoggingCategory& m_category;
    const DefaultApplications& m_defaultApplications;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
