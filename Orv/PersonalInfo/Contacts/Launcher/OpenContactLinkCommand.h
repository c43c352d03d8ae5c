// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <QUrl>

namespace Orv {

class ApplicationLauncher;
class UserEventTime;

/// "orv.contacts.email", "orv.contacts.call" and "orv.contacts.message":
/// opens a "mailto:", "tel:" or "sms:" link made from the text argument (an
/// address or a number from a card) with the desktop's handler. A text that
/// makes no link opens nothing. Either, or a link no handler opened, is
/// reported: "Couldn't open the e-mail link" (the call, the message link).
/// Listed. Main thread only.
class OpenContactLinkCommand final : public Command {
public:
    enum class Kind { Email, Call, Message };

    OpenContactLinkCommand(Kind kind, ApplicationLauncher& launcher,
                           const UserEventTime& eventTime);
    /// "Email Contact", "Call Contact" or "Message Contact".
    QString title() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

    /// The link for `text`:
    /// - Email: "mailto:" and the address percent-encoded as the path; none
    ///   for an address holding "?", "&", "#", white space or a control
    ///   character (a card could otherwise add headers or attachments).
    /// - Call and Message: "tel:" or "sms:" and the characters of
    ///   "+0123456789" the text holds, in order; none when none is left. An
    ///   extension at the end ("ext. 12", "ext 12", "x12") is dialled as the
    ///   link's ";ext=12" and left out of a message's number.
    static std::optional<QUrl> linkFor(Kind kind, const QString& text);

private:
    Kind m_kind;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
