// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace Orv {

/// The search path agent tools run with: `agentSearchFolders()` ("/usr/local/bin"
/// … "/sbin", the user's "~/bin", "~/.local/bin", "~/.bun/bin" and
/// "~/.cargo/bin" among them), then the folders of Orv's own `PATH` in their
/// order. Empty pieces are dropped and a
/// folder listed twice keeps its first place (compared exactly, so "/usr/bin/"
/// and "/usr/bin" differ). The agents run tools of their own (package
/// managers, compilers) that a desktop session's `PATH` often lacks. Reads the
/// environment afresh on every call; any thread.
QString childProcessPATH();

/// The environment every agent tool starts in: the one every child of Orv
/// gets (`childProcessEnvironment()`: the user's environment as it is now,
/// without what Orv set for itself), with `PATH` set to `childProcessPATH()`.
/// Nothing else is added, changed or removed. Any thread.
QProcessEnvironment agentProcessEnvironment();

} // namespace Orv
