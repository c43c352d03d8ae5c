// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

class UpdaterDelegate;
class UpdateUserDriver;

/// The updater of the software-update framework: checks for, downloads and
/// installs new releases on its own schedule and reports through an
/// `UpdaterDelegate` and an `UpdateUserDriver`. Main thread only.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;

    /// Sets where reports go. Called once, before `start`; both must outlive
    /// the framework or be replaced.
    virtual void setReceivers(UpdaterDelegate& delegate, UpdateUserDriver& driver) = 0;

    /// Starts the updater and its schedule. Returns the failure's description
    /// when it cannot start.
    virtual std::optional<QString> start() = 0;

    /// Starts a check the user asked for.
    virtual void checkForUpdates() = 0;

    /// True while a check, download or installation session runs.
    virtual bool sessionInProgress() const = 0;

    /// True when a check can be started now; changes are reported through
    /// `UpdaterDelegate::updaterCanCheckForUpdatesChanged`.
    virtual bool canCheckForUpdates() const = 0;

    /// When the last check ran, if ever.
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;

    /// Seconds between scheduled checks.
    virtual double updateCheckInterval() const = 0;
};

} // namespace Orv
