// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ApplicationLauncher.h"

namespace Orv {

/// Starts applications as the desktop-entry format describes: Orv reads the
/// entry's `Exec` line itself (`desktopLaunchCommand`) and starts the program
/// detached, with a startup id that carries the event time
/// (`DESKTOP_STARTUP_ID`), so the window manager gives the new window the
/// focus. Files and URLs are opened with `gio open`, found along PATH, which
/// gets a startup id too when the time is known; a `.desktop` file is started
/// with `gio launch` only when it is installed in one of the
/// `ApplicationFolders`, so a downloaded one opens as a document. Main thread
/// only.
class XdgApplicationLauncher final : public ApplicationLauncher {
public:
    QCoro::Task<std::optional<QString>> openApplication(QString desktopFilePath,
                                                        quint32 timestamp) override;
    QCoro::Task<bool> openFile(QString path) override;
    QCoro::Task<bool> openUrl(QUrl url, quint32 timestamp) override;
};

} // namespace Orv
