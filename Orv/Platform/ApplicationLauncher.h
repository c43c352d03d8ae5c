// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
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

    /// Opens `url` with the desktop's handler for its scheme, through the
    /// desktop's own opener. A URL that is not valid or not absolute is
    /// refused without starting anything. Answers whether the opener
    /// succeeded. Which schemes may be opened is the caller's choice.
    virtual QCoro::Task<bool> openUrl(QUrl url) = 0;
};

} // namespace Orv
