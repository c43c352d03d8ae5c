// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/LinuxUpdateFramework.h"

namespace Orv {

namespace {
// Matches the interval an updater reports before it knows better; nothing is scheduled.
constexpr double reportedCheckInterval = 3600;
} // namespace

void LinuxUpdateFramework::setReceivers(UpdaterDelegate&, UpdateUserDriver&) {
    // Nothing is ever reported.
}

std::optional<QString> LinuxUpdateFramework::start() {
    return std::nullopt;
}

void LinuxUpdateFramework::checkForUpdates() {
    // Never reached through UpdateManager (it cannot check); a check finds nothing to do.
}

bool LinuxUpdateFramework::sessionInProgress() const {
    return false;
}

bool LinuxUpdateFramework::canCheckForUpdates() const {
    return false;
}

std::optional<QDateTime> LinuxUpdateFramework::lastUpdateCheckDate() const {
    return std::nullopt;
}

double LinuxUpdateFramework::updateCheckInterval() const {
    return reportedCheckInterval;
}

} // namespace Orv
