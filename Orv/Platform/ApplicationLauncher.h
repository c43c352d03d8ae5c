// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <optional>

namespace Orv {

/// Starts installed applications from their `.desktop` files. Every program
/// gets `childProcessEnvironment()` and an argument list, never a shell
/// command line. Main thread only.
class ApplicationLauncher {
public:
    virtual ~ApplicationLauncher() = default;

    /// Starts the application the `.desktop` file at `desktopFilePath`
    /// describes, detached, as a request of the user's made at `timestamp`
    /// (an X server time, so the new window may take the focus; 0 when
    /// unknown). Answers none once the program started, else what went
    /// wrong, as one line.
    virtual QCoro::Task<std::optional<QString>> openApplication(QString desktopFilePath,
                                                                quint32 timestamp) = 0;

    /// Opens the file at `path` the way the desktop opens it, through the
    /// desktop's own opener. Answers whether that opener succeeded.
    virtual QCoro::Task<bool> openFile(QString path) = 0;

    /// Opens `url` with the desktop's handler of its scheme (a web address
    /// in the default browser), as a request of the user's made at
    /// `timestamp` (0 when unknown). The caller decides which schemes it
    /// may open: this opens any, but never a relative URL (no scheme).
    /// Answers whether the opener succeeded.
    virtual QCoro::Task<bool> openUrl(QUrl url, quint32 timestamp) = 0;

    /// Opens `url` as `openUrl` does, for a command that reports its
    /// failure: answers none once the opener succeeded, else `failure` (the
    /// text the panel shows) after logging `logLine` in `category`. The log
    /// line never carries the address: it may hold what the user typed.
    QCoro::Task<std::optional<QString>> openUrlOrSay(QUrl url, quint32 timestamp, QString failure,
                                                     const QLoggingCategory& category,
                                                     QString logLine);
};

} // namespace Orv
