// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ApplicationLauncher.h"

#include <QList>
#include <QStringList>

namespace Orv {

/// An application launcher for tests: records every request and answers
/// with the outcomes it was given. Main thread only.
class FakeApplicationLauncher final : public ApplicationLauncher {
public:
    /// One `openApplication` call.
    struct Launch {
        /// The `.desktop` path asked for.
        QString desktopFilePath;
        /// The event time given.
        quint32 timestamp = 0;
        /// Field by field.
        friend bool operator==(const Launch&, const Launch&) = default;
    };

    /// What `openApplication` answers: none (started) or the error line.
    std::optional<QString> launchError;
    /// What `openFile` answers.
    bool openFileSucceeds = true;
    /// Every `openApplication` call, in order.
    QList<Launch> launches;
    /// Every path `openFile` was given, in order.
    QStringList openedFiles;
    /// One `openUrl` call.
    struct UrlOpen {
        QUrl url;
        quint32 timestamp = 0;
        friend bool operator==(const UrlOpen&, const UrlOpen&) = default;
    };
    /// What `openUrl` answers.
    bool openUrlSucceeds = true;
    /// Every `openUrl` call, in order.
    QList<UrlOpen> openedUrls;

    QCoro::Task<std::optional<QString>> openApplication(QString desktopFilePath,
                                                        quint32 timestamp) override {
        launches.append({desktopFilePath, timestamp});
        co_return std::as_const(launchError);
    }

    QCoro::Task<bool> openFile(QString path) override {
        openedFiles.append(path);
        co_return std::as_const(openFileSucceeds);
    }

    QCoro::Task<bool> openUrl(QUrl url, quint32 timestamp) override {
        openedUrls.append({url, timestamp});
        co_return std::as_const(openUrlSucceeds);
    }
};

} // namespace Orv
