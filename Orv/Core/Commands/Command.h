// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/AnyCommandArgument.h"
#include "Core/Commands/CommandID.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// The title a command has when it gives none of its own: the id's last
/// dot-separated piece split before every capital letter, each word starting
/// with a capital, joined by single spaces ("orv.files.copyPath" gives
/// "Copy Path", "orv.calendar.openURL" gives "Open U R L").
QString defaultCommandTitle(const CommandID& id);

/// One runnable action of the launcher, registered under a fixed id in the
/// `CommandRegistry` and run by id from results, actions and key bindings.
///
/// Subclasses provide `perform`; the other members have defaults. A command
/// keeps references to what it acts on, given when its feature builds it.
/// Main thread only: titles are read there and `perform` starts there.
class Command {
public:
    /// A command answering to `id`.
    explicit Command(CommandID id);
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    /// The id the command is registered under.
    const CommandID& id() const { return m_id; }

    /// The name shown in the commands settings and on alias rows; by default
    /// `defaultCommandTitle(id())`.
    virtual QString title() const;

    /// A second line under the title; none by default.
    virtual std::optional<QString> subtitle() const;

    /// Whether the command is offered in the commands settings, where
    /// aliases are given; true by default.
    virtual bool showsInCommandList() const;

    /// Runs the command. It cannot fail towards its caller: a command that
    /// meets an error deals with it itself. By convention a command that is
    /// handed no argument, or one of another type than it expects (see
    /// `commandArgument`), does nothing. The argument is taken by value so it
    /// stays alive across the coroutine's suspensions.
    virtual QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) = 0;

    /// Runs the command as `perform` does and answers, when it failed in a
    /// way the user would not otherwise see, the one line to tell them
    /// ("Couldn't open Vim"); none when it ran. The launcher then keeps its
    /// panel open with that line instead of hiding as if the command had
    /// worked. By default runs `perform` and answers none.
    virtual QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument);

private:
    CommandID m_id;
};

} // namespace Orv
