// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/TaskHandle.h"
#include "Platform/Updates/UpdaterDelegate.h"
#include "Shell/Updates/UpdateState.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace Orv {

class Clock;
class SilentUpdateUserDriver;
class UpdateFramework;

/// Owns the update framework and turns its reports into one `UpdateState`
/// for the search bar's update pill; offers a check started by the user,
/// guarded by a 45 s timeout, and a short schedule text. The launcher panel
/// stays up while `isBusy`.
///
/// One instance lives for the whole run; main thread only (the framework
/// reports on the main thread too).
class UpdateManager final : public QObject, public UpdaterDelegate {
    Q_OBJECT
public:
    /// How long a check the user started may go unanswered.
    static constexpr std::chrono::seconds checkTimeout{45};

    /// Takes over `framework`, hands it a silent user driver and this manager
    /// as receivers, and starts it; a failed start is logged and shown as
    /// `Failed`. Timeouts run on `clock`, which must outlive the manager.
    UpdateManager(std::unique_ptr<UpdateFramework> framework, Clock& clock,
                  QObject* parent = nullptr);
    ~UpdateManager() override;

    /// What the update pill shows.
    const UpdateState& state() const { return m_state; }
    /// Mirrors the framework's `canCheckForUpdates`.
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    /// When the framework last checked, as of the last schedule refresh.
    std::optional<QDateTime> lastUpdateCheckDate() const { return m_lastUpdateCheckDate; }
    /// Seconds between the framework's checks, as of the last schedule refresh.
    double updateCheckInterval() const { return m_updateCheckInterval; }
    /// Whether the running check was started by `checkForUpdates`.
    bool isUserInitiatedCheck() const { return m_isUserInitiatedCheck; }
    /// The display version of the last update found, if any.
    std::optional<QString> lastAvailableVersion() const { return m_lastAvailableVersion; }
    /// The running timeout of a user check (finished or empty when none runs).
    TaskHandle<> checkTimeoutTask() const { return m_checkTimeoutTask; }

    /// True while a check, download or installation is under way.
    bool isBusy() const;

    /// The three-line schedule text: "Last checked: …\nChecks: every …\nNext check: …".
    QString updateStatusText() const;

    /// `lastAvailableVersion`, or "update" when none is known.
    QString versionText() const;

    /// Starts a check the user asked for; does nothing when the framework can
    /// neither check now nor has a session running.
    void checkForUpdates();

    /// From the user driver: an update was found (`version`), by a check the
    /// user started when `userInitiated`.
    void noteUpdateFound(const QString& version, bool userInitiated);
    /// From the user driver: the download started; its size is not known yet.
    void noteDownloadStarted();
    /// From the user driver: `fraction` (0 to 1) of the download is in.
    void noteDownloadProgress(double fraction);
    /// From the user driver: extraction or installation runs.
    void noteInstalling();
    /// From the user driver: the framework reported `message` as an error.
    void noteDriverError(const QString& message);

    /// Updater delegate: a check found `item`.
    void updaterDidFindValidUpdate(const UpdateItem& item) override;
    /// Updater delegate: a check found nothing newer.
    void updaterDidNotFindUpdate() override;
    /// Updater delegate: a check cycle ended, with `error` when it failed.
    void updaterDidFinishUpdateCycle(const std::optional<QString>& error) override;
    /// Updater delegate: whether a check can start now changed.
    void updaterCanCheckForUpdatesChanged(bool canCheck) override;

Q_SIGNALS:
    /// `state` changed.
    void stateChanged();
    /// `canCheckForUpdates` changed.
    void canCheckForUpdatesChanged();
    /// `lastUpdateCheckDate` or `updateCheckInterval` changed.
    void scheduleChanged();

private:
    void setState(const UpdateState& state);
    void setCanCheckForUpdates(bool canCheck);
    void refreshSchedule();
    void startCheckTimeout();
    void cancelCheckTimeout();
    void checkTimedOut();
    /// `UpdateState::updateAvailable` or `awaitingInstall` with the known
    /// version, `upToDate` when none is known.
    UpdateState fallbackState(UpdateState (*withVersion)(const QString&)) const;

    std::unique_ptr<UpdateFramework> m_framework;
    std::unique_ptr<SilentUpdateUserDriver> m_userDriver;
    Clock& m_clock;
    UpdateState m_state;
    bool m_canCheckForUpdates = false;
    std::optional<QDateTime> m_lastUpdateCheckDate;
    double m_updateCheckInterval = 3600;
    bool m_isUserInitiatedCheck = false;
    TaskHandle<> m_checkTimeoutTask;
    std::optional<QString> m_lastAvailableVersion;
};

} // namespace Orv
