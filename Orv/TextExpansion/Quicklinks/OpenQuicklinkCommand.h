// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class PlaceholderExpander;
class UserEventTime;

/// "orv.quicklinks.open": opens the link of the `QuicklinkInvocation` it is
/// handed. Every "{argument}" of the template (exactly so written) becomes
/// the typed text percent-encoded as UTF-8 in upper-case hex, with letters,
/// digits, "-._~" and "!$&'()*+,/:;=?@" kept (none: the empty text); the
/// other placeholders are then expanded unencoded, "{Argument}" in other
/// letter case with the raw text. The result is read as a URL in tolerant
/// mode and opened in the default browser, but only an http or https URL
/// with a host: a hand-edited template or "{clipboard}" must not start
/// whatever handler another scheme names. Anything else opens nothing and
/// logs one line naming the quicklink, never the URL. That, or an address
/// the desktop's opener did not open, is reported as "Couldn't open NAME".
/// Not listed among the commands. Main thread only.
class OpenQuicklinkCommand final : public Command {
public:
    /// Expands with `placeholders`, opens through `launcher` at the time of
    /// the user's last key press from `eventTime`; all must outlive it.
    OpenQuicklinkCommand(PlaceholderExpander& placeholders, ApplicationLauncher& launcher,
                         const UserEventTime& eventTime);

    /// "Open Quicklink".
    QString title() const override;
    /// "Resolve a parameterised URL and open it in the default browser".
    std::optional<QString> subtitle() const override;
    /// False.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    PlaceholderExpander& m_placeholders;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
