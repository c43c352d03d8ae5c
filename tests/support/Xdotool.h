// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

namespace Orv::Testing {

/// Runs `xdotool` with `arguments` to its end: the input it sends (keys,
/// text, clicks) or the window it activates. Stopped halfway, it would leave
/// keys unsent or one held down, so it gets two minutes, as a loaded machine
/// can starve it for many seconds. False, and said aloud, when it failed or
/// never ended.
inline bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    qWarning("xdotool %s did not finish well", qPrintable(arguments.join(u' ')));
    return false;
}

} // namespace Orv::Testing
