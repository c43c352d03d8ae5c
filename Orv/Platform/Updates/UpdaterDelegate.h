// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Updates/UpdateItem.h"

#include <QString>

#include <optional>

namespace Orv {

/// What the update framework reports about its check cycles. The framework
/// calls every member on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    /// A check found a release that can be offered.
    virtual void updaterDidFindValidUpdate(const UpdateItem& item) = 0;

    /// A check found nothing newer.
    virtual void updaterDidNotFindUpdate() = 0;

    /// A check cycle ended; `error` is the failure's description when it failed.
    virtual void updaterDidFinishUpdateCycle(const std::optional<QString>& error) = 0;

    /// Whether a check can be started now changed to `canCheck`.
    virtual void updaterCanCheckForUpdatesChanged(bool canCheck) = 0;
};

} // namespace Orv
