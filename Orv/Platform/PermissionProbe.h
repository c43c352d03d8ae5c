// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Permission.h"
#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// Asks the desktop what Orv may do, one permission at a time. Main thread only.
class PermissionProbe {
public:
    virtual ~PermissionProbe() = default;

    /// The status of `permission` now. Blocks only briefly (a round trip to
    /// the display server or a file-system check).
    virtual PermissionStatus status(Permission permission) = 0;

    /// Asks the desktop for `permission` where it has a way to ask, and waits
    /// for its answer. Returns the failure's description when asking failed;
    /// the caller probes `status` afterwards either way.
    virtual QCoro::Task<std::optional<QString>> requestAccess(Permission permission) = 0;
};

} // namespace Orv
