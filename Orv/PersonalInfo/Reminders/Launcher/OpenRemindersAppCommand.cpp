// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/OpenRemindersAppCommand.h"

#include "PersonalInfo/PersonalInfoLogging.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Logs a warning that nothing was opened and finishes at once; `perform` ignores its argument, and
// its lone `co_return` is what makes the body the coroutine its return type needs.
OpenRemindersAppCommand::OpenRemindersAppCommand()
    : Command("orv.reminders.openApp") {}

QString OpenRemindersAppCommand::title() const {
    return u"Open Reminders.app"_s;
}

QCoro::Task<> OpenRemindersAppCommand::perform(std::optional<AnyCommandArgument>) {
    qCWarning(lcRemindersLauncher).noquote()
        << u"orv: no application opens reminders on this desktop: nothing was opened"_s;
    co_return;
}

} // namespace Orv
