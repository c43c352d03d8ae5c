// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>

namespace Orv {

/// Ejects removable disks through UDisks2 on the system bus, the way the
/// desktop's file manager does: unmount what is mounted, then eject.
/// Main thread only.
class UDisksEjector {
public:
    /// Talks to UDisks2 on `systemBus`.
    explicit UDisksEjector(QDBusConnection systemBus);

    /// Takes every drive that is removable or ejectable, in UDisks2's object
    /// order, and with at least one mounted file system the desktop shows
    /// (its block device not marked `HintIgnore`): unmounts those file
    /// systems one after another, then ejects the drive. A drive whose file
    /// system will not unmount is left as it is; a failure never stops the
    /// next drive. Waits for each answer before the next request.
    QCoro::Task<> ejectAll() const;

private:
    QDBusConnection m_bus;
};

} // namespace Orv
