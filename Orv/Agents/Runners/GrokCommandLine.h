// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/WorkspaceCWD.h"

#include <QString>
#include <QStringList>

namespace Orv {

/// The arguments of one non-interactive `grok` run (the executable is not
/// among them): "--no-auto-update", "-p" and the prompt, unchanged, as one
/// argument, "--cwd" and `cwd`'s path, "--model" and `modelID`,
/// "--output-format" "streaming-json", "--no-alt-screen". Pure; any thread.
QStringList grokArguments(const QString& prompt, const WorkspaceCWD& cwd, const QString& modelID);

} // namespace Orv
