// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Updates/SilentUpdateUserDriver.h"

#include "Shell/ShellLogging.h"
#include "Shell/Updates/UpdateManager.h"

#include <algorithm>

namespace Orv {

// Answers the update framework's prompts in code and passes its progress to the manager, so a
// session runs without a dialog. A found update is accepted or dismissed at once, and an accepted
// one moves on through the download, extraction and installation callbacks. Two byte counters,
// reset when a download starts, turn the received chunks into a fraction. Reports depend on the
// manager still existing, while replies and acknowledgements are made either way.
SilentUpdateUserDriver::SilentUpdateUserDriver(UpdateManager* manager)
    : m_manager(manager) {}

void SilentUpdateUserDriver::showUpdatePermissionRequest(
    std::function<void(UpdatePermissionResponse)> reply) {
    // Checks may run by themselves but downloads may not, in line with showUpdateFound, which
    // accepts only a user's check.
    reply(UpdatePermissionResponse{.automaticUpdateChecks = true,
                                   .automaticUpdateDownloading = false,
                                   .sendSystemProfile = false});
}

void SilentUpdateUserDriver::showUserInitiatedUpdateCheck(Action) {}

void SilentUpdateUserDriver::showUpdateFound(const UpdateItem& item, bool userInitiated,
                                             Reply reply) {
    // Reported before the reply, so the manager already knows the version if the reply leads
    // straight into download callbacks.
    if (m_manager)
        m_manager->noteUpdateFound(item.displayVersion, userInitiated);
    // A background check only announces; downloading waits for the user's check.
    reply(userInitiated && !item.isInformationOnly ? UpdateChoice::Install : UpdateChoice::Dismiss);
}

void SilentUpdateUserDriver::showUpdateReleaseNotes(const QByteArray&) {}

void SilentUpdateUserDriver::showUpdateReleaseNotesFailedToDownload(const QString& error) {
    qCWarning(lcUpdates).noquote()
        << (QStringLiteral("orv: Sparkle release notes failed to download: ") + error);
}

void SilentUpdateUserDriver::showUpdateNotFound(const QString&, Action acknowledgement) {
    // Only acknowledged here; the manager gets this result through its own
    // updaterDidNotFindUpdate.
    acknowledgement();
}

void SilentUpdateUserDriver::showUpdaterError(const QString& error, Action acknowledgement) {
    if (m_manager)
        m_manager->noteDriverError(error);
    acknowledgement();
}

void SilentUpdateUserDriver::showDownloadInitiated(Action) {
    // Zero marks the size as unknown until the expected length arrives.
    m_expectedContentLength = 0;
    m_receivedContentLength = 0;
    if (m_manager)
        m_manager->noteDownloadStarted();
}

void SilentUpdateUserDriver::showDownloadDidReceiveExpectedContentLength(quint64 length) {
    m_expectedContentLength = length;
    m_receivedContentLength = 0;
    if (m_manager)
        m_manager->noteDownloadProgress(0);
}

void SilentUpdateUserDriver::showDownloadDidReceiveDataOfLength(quint64 length) {
    m_receivedContentLength += length;
    if (!m_manager)
        return;
    // Without a size there is no meaningful fraction, so the pill keeps its text without a
    // percentage. With 1000 bytes expected, a first chunk of 250 reports 0.25.
    if (m_expectedContentLength == 0) {
        m_manager->noteDownloadStarted();
        return;
    }
    // A server may send more than it announced; the pill never passes 100%.
    m_manager->noteDownloadProgress(
        std::min(1.0, static_cast<double>(m_receivedContentLength) / m_expectedContentLength));
}

void SilentUpdateUserDriver::showDownloadDidStartExtractingUpdate() {
    noteInstalling();
}

void SilentUpdateUserDriver::showExtractionReceivedProgress(double) {
    noteInstalling();
}

void SilentUpdateUserDriver::showReadyToInstallAndRelaunch(Reply reply) {
    noteInstalling();
    reply(UpdateChoice::Install);
}

void SilentUpdateUserDriver::showInstallingUpdate(bool, Action) {
    noteInstalling();
}

void SilentUpdateUserDriver::showUpdateInstalledAndRelaunched(bool, Action acknowledgement) {
    acknowledgement();
}

void SilentUpdateUserDriver::dismissUpdateInstallation() {}

void SilentUpdateUserDriver::showUpdateInFocus() {}

// Extraction progress calls this repeatedly; the manager ignores a state equal to its current one,
// so repeats emit no signal.
void SilentUpdateUserDriver::noteInstalling() {
    if (m_manager)
        m_manager->noteInstalling();
}

} // namespace Orv
