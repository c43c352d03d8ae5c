// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests that talk to an agent through the real `orv` share: a fresh
// home with the fake `claude`, and the tool's script that answers once.

#include "FakeAgentTool.h"
#include "OrvProcessSupport.h"
#include "ScopedEnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace Orv::Testing {

/// A tool that answers the one prompt it reads ("Done"), then waits for the
/// end of its input and exits.
inline const QByteArray answerOnce =
    "wait-lines 1\n"
    R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"Done"}]}}\n)"
    "\n"
    R"(out {"type":"result","subtype":"success","stop_reason":"end_turn"}\n)"
    "\n"
    "wait-eof\n";

/// `orv`, not started yet, in a fresh home with a "~/.claude" folder and the
/// fake `claude`, its standard error read as it comes. The test itself works
/// in the same home and private runtime folder, so what it stores there is
/// where `orv` looks.
struct OrvAgentSession {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString runtime = root.filePath(QStringLiteral("runtime"));
    ScopedEnvironmentVariable homeVariable{"HOME", home.toUtf8()};
    ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.toUtf8()};
    FakeAgentTool claude{"ORV_CLAUDE_PATH"};
    QProcess orv;
    ErrorOutput errors{orv};
    const ProcessReaper reaper{orv};

    /// The home's "~/.claude" folder and the private runtime folder.
    bool makeFolders() {
        return root.isValid() && QDir().mkpath(home + QStringLiteral("/.claude")) &&
               QDir().mkpath(runtime) &&
               QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }

    qint64 pid() const { return orv.processId(); }

    /// Ends `orv` as the desktop does at log-out: whether it exited cleanly.
    bool quit() {
        ::kill(pid_t(pid()), SIGTERM);
        const bool finished = orv.waitForFinished(90000);
        errors.read();
        return finished && orv.exitStatus() == QProcess::NormalExit && orv.exitCode() == 0;
    }
};

} // namespace Orv::Testing
