// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Updates/UpdateUserDriver.h"

#include <QPointer>

namespace Orv {

class UpdateManager;

/// The update framework's user driver: shows no window of its own, answers
/// every question by itself and passes what happens on to the
/// `UpdateManager`. Downloads are accepted only for a check the user
/// started. Main thread only.
class SilentUpdateUserDriver final : public UpdateUserDriver {
public:
    /// Reports to `manager`, held weakly: reports are dropped once it is gone.
    explicit SilentUpdateUserDriver(UpdateManager* manager);

    void showUpdatePermissionRequest(std::function<void(UpdatePermissionResponse)> reply) override;
    void showUserInitiatedUpdateCheck(Action cancellation) override;
    void showUpdateFound(const UpdateItem& item, bool userInitiated, Reply reply) override;
    void showUpdateReleaseNotes(const QByteArray& data) override;
    void showUpdateReleaseNotesFailedToDownload(const QString& error) override;
    void showUpdateNotFound(const QString& error, Action acknowledgement) override;
    void showUpdaterError(const QString& error, Action acknowledgement) override;
    void showDownloadInitiated(Action cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(quint64 length) override;
    void showDownloadDidReceiveDataOfLength(quint64 length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double progress) override;
    void showReadyToInstallAndRelaunch(Reply reply) override;
    void showInstallingUpdate(bool applicationTerminated,
                              Action retryTerminatingApplication) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, Action acknowledgement) override;
    void dismissUpdateInstallation() override;
    void showUpdateInFocus() override;

    /// The download's size in bytes, 0 while unknown.
    quint64 expectedContentLength() const { return m_expectedContentLength; }
    /// The bytes downloaded so far.
    quint64 receivedContentLength() const { return m_receivedContentLength; }

private:
    void noteInstalling();

    QPointer<UpdateManager> m_manager;
    quint64 m_expectedContentLength = 0;
    quint64 m_receivedContentLength = 0;
};

} // namespace Orv
