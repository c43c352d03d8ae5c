// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/WorkspaceCWD.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// The launch failure for a folder the agents must not use: "the folder
/// PATH is not a private folder of this user". Any thread.
QString notPrivateFolderFailure(const QString& path);

/// Starts an agent tool in `process` and waits until it has started: the
/// `executable` with `arguments` as a list (never through a shell), in the
/// agents' environment (`agentProcessEnvironment()`), in the folder of
/// `cwd`, as the leader of a process group of its own (`ProcessReaper::terminate`
/// ends the group). A `cwd` of none stands for the launcher's folder that
/// `WorkspaceCWD::launcherDefault()` refused: nothing is started then. Makes
/// a broken pipe fail writes instead of ending Orv. Set up the channels
/// (and connect) before calling.
///
/// Returns none once the tool runs, else the cause, meant for the runner's
/// `launchFailed` (the platform's description, or which folder was
/// refused). Main thread.
std::optional<QString> launchAgentProcess(QProcess& process, const QString& executable,
                                          const QStringList& arguments,
                                          const std::optional<WorkspaceCWD>& cwd);

} // namespace Orv
