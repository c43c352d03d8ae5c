// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Updates/UpdateChoice.h"
#include "Platform/Updates/UpdateItem.h"
#include "Platform/Updates/UpdatePermissionResponse.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace Orv {

/// Everything the update framework would show the user, handed to one
/// object that decides how to show it and how to answer. The framework calls
/// every member on the main thread. A reply, acknowledgement, cancellation or
/// retry function may be called at once or later, at most once.
class UpdateUserDriver {
public:
    /// Answers an "install this?" question.
    using Reply = std::function<void(UpdateChoice)>;
    /// An acknowledgement, cancellation or retry handed back to the framework.
    using Action = std::function<void()>;

    virtual ~UpdateUserDriver() = default;

    /// First run: may the framework check and download on its own?
    virtual void
    showUpdatePermissionRequest(std::function<void(UpdatePermissionResponse)> reply) = 0;
    /// A check the user asked for has started.
    virtual void showUserInitiatedUpdateCheck(Action cancellation) = 0;
    /// A release was found; `userInitiated` tells whether the user asked for the check.
    virtual void showUpdateFound(const UpdateItem& item, bool userInitiated, Reply reply) = 0;
    /// The release notes arrived.
    virtual void showUpdateReleaseNotes(const QByteArray& data) = 0;
    /// The release notes could not be downloaded.
    virtual void showUpdateReleaseNotesFailedToDownload(const QString& error) = 0;
    /// Nothing newer was found.
    virtual void showUpdateNotFound(const QString& error, Action acknowledgement) = 0;
    /// The framework failed.
    virtual void showUpdaterError(const QString& error, Action acknowledgement) = 0;
    /// The download of a release started.
    virtual void showDownloadInitiated(Action cancellation) = 0;
    /// The size of the download became known.
    virtual void showDownloadDidReceiveExpectedContentLength(quint64 length) = 0;
    /// `length` more bytes arrived.
    virtual void showDownloadDidReceiveDataOfLength(quint64 length) = 0;
    /// Unpacking of the downloaded release started.
    virtual void showDownloadDidStartExtractingUpdate() = 0;
    /// Unpacking progressed to `progress` (0 to 1).
    virtual void showExtractionReceivedProgress(double progress) = 0;
    /// The release is ready; install it and restart now?
    virtual void showReadyToInstallAndRelaunch(Reply reply) = 0;
    /// Installation runs.
    virtual void showInstallingUpdate(bool applicationTerminated,
                                      Action retryTerminatingApplication) = 0;
    /// The release was installed and the program restarted.
    virtual void showUpdateInstalledAndRelaunched(bool relaunched, Action acknowledgement) = 0;
    /// The framework closed its update session.
    virtual void dismissUpdateInstallation() = 0;
    /// The user asked to see the running update again.
    virtual void showUpdateInFocus() = 0;
};

} // namespace Orv
