// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two monitors on the one screen of the test display, for the x11 tests of
// what follows a monitor.

#include <QProcess>
#include <QStringList>

namespace Orv::Testing {

/// Runs xrandr with `arguments`; whether it ended well.
inline bool xrandr(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

/// Splits the 1280 × 800 screen into two RandR monitors side by side,
/// "orv-left" (x 0) and "orv-right" (x 640); whether xrandr took both.
inline bool splitIntoTwoMonitors() {
    return xrandr({QStringLiteral("--setmonitor"), QStringLiteral("orv-left"),
                   QStringLiteral("640/169x800/211+0+0"), QStringLiteral("screen")}) &&
           xrandr({QStringLiteral("--setmonitor"), QStringLiteral("orv-right"),
                   QStringLiteral("640/169x800/211+640+0"), QStringLiteral("none")});
}

/// Removes the two monitors again; nothing when they are not there.
inline void joinMonitors() {
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("orv-left")});
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("orv-right")});
}

} // namespace Orv::Testing
