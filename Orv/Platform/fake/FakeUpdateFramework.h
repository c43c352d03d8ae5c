// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Updates/UpdateFramework.h"

namespace Orv {

/// An in-memory update framework for tests. The test plays the framework's
/// part by calling the receivers (`delegate()`, `driver()`) directly and sets
/// what the framework reports. Main thread only.
class FakeUpdateFramework final : public UpdateFramework {
public:
    void setReceivers(UpdaterDelegate& delegate, UpdateUserDriver& driver) override;
    std::optional<QString> start() override;
    void checkForUpdates() override;
    bool sessionInProgress() const override { return m_sessionInProgress; }
    bool canCheckForUpdates() const override { return m_canCheckForUpdates; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return m_lastUpdateCheckDate; }
    double updateCheckInterval() const override { return m_updateCheckInterval; }

    /// The delegate given to `setReceivers`, or null.
    UpdaterDelegate* delegate() const { return m_delegate; }
    /// The user driver given to `setReceivers`, or null.
    UpdateUserDriver* driver() const { return m_driver; }

    /// Makes `start` fail with `error` (or succeed with none).
    void setStartError(std::optional<QString> error) { m_startError = std::move(error); }
    /// Sets `canCheckForUpdates` and reports the change to the delegate.
    void setCanCheckForUpdates(bool canCheck);
    /// Sets `sessionInProgress`.
    void setSessionInProgress(bool inProgress) { m_sessionInProgress = inProgress; }
    /// Sets what `lastUpdateCheckDate` reports.
    void setLastUpdateCheckDate(std::optional<QDateTime> date) { m_lastUpdateCheckDate = date; }
    /// Sets what `updateCheckInterval` reports.
    void setUpdateCheckInterval(double seconds) { m_updateCheckInterval = seconds; }

    /// How often `start` was called.
    int startCount() const { return m_startCount; }
    /// How often `checkForUpdates` was called.
    int checkCount() const { return m_checkCount; }

private:
    UpdaterDelegate* m_delegate = nullptr;
    UpdateUserDriver* m_driver = nullptr;
    std::optional<QString> m_startError;
    bool m_canCheckForUpdates = true;
    bool m_sessionInProgress = false;
    std::optional<QDateTime> m_lastUpdateCheckDate;
    double m_updateCheckInterval = 86400;
    int m_startCount = 0;
    int m_checkCount = 0;
};

} // namespace Orv
