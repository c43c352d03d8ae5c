// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Updates/UpdateFramework.h"

namespace Orv {

/// The update framework of Orv on Linux, where the distribution's packages
/// update Orv: it starts without error, can never check, and never finds,
/// downloads or runs anything. Main thread only.
class LinuxUpdateFramework final : public UpdateFramework {
public:
    void setReceivers(UpdaterDelegate& delegate, UpdateUserDriver& driver) override;
    std::optional<QString> start() override;
    void checkForUpdates() override;
    bool sessionInProgress() const override;
    bool canCheckForUpdates() const override;
    std::optional<QDateTime> lastUpdateCheckDate() const override;
    double updateCheckInterval() const override;
};

} // namespace Orv
