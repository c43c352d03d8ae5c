// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class RunningApps;

/// Installs the processes feature: the "orv.processes" provider into
/// `contributions`, then "orv.processes.terminate" and
/// "orv.processes.forceTerminate" into `commands`. `apps` must outlive them;
/// the application with `ownPid` (Orv's) is never listed. Main thread.
void installProcesses(ContributionRegistry& contributions, CommandRegistry& commands,
                      RunningApps& apps, qint64 ownPid);

} // namespace Orv
