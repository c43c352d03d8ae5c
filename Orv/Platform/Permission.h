// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace Orv {

/// A privacy-guarded facility Orv works with. Probed and listed in the order
/// of `allPermissions`. Plain value; any thread.
enum class Permission {
    Accessibility,
    FullDiskAccess,
    InputMonitoring,
    ScreenRecording,
    Calendars,
    Reminders,
    Contacts,
};

/// Every permission, in declaration order.
inline constexpr std::array<Permission, 7> allPermissions = {
    Permission::Accessibility,   Permission::FullDiskAccess, Permission::InputMonitoring,
    Permission::ScreenRecording, Permission::Calendars,      Permission::Reminders,
    Permission::Contacts,
};

/// The stable id of a permission ("accessibility", "fullDiskAccess" …).
QString permissionId(Permission permission);

/// The permission whose id is `id` exactly; none for any other text.
std::optional<Permission> permissionFromId(const QString& id);

/// The anchor of the permission's privacy page in the system settings
/// ("Privacy_Accessibility" …).
QString permissionSettingsAnchor(Permission permission);

} // namespace Orv
