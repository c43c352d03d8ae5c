// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Permission.h"

namespace Orv {

namespace {

// Ties each permission to its two strings through a single switch, namesOf. Both forward lookups
// and the reverse one read from it, so an id always converts back by the same spelling. The
// pointers refer to string literals, which live as long as the program.
struct PermissionNames {
    const char* id;
    const char* settingsAnchor;
};

PermissionNames namesOf(Permission permission) {
    switch (permission) {
    case Permission::Accessibility:
        return {"accessibility", "Privacy_Accessibility"};
    case Permission::FullDiskAccess:
        return {"fullDiskAccess", "Privacy_AllFiles"};
    case Permission::InputMonitoring:
        return {"inputMonitoring", "Privacy_ListenEvent"};
    case Permission::ScreenRecording:
        return {"screenRecording", "Privacy_ScreenCapture"};
    case Permission::Calendars:
        return {"calendars", "Privacy_Calendars"};
    case Permission::Reminders:
        return {"reminders", "Privacy_Reminders"};
    case Permission::Contacts:
        return {"contacts", "Privacy_Contacts"};
    }
    // Reached only by a value outside the enum, which is undefined behaviour, so callers must not
    // cast unchecked integers to Permission.
    Q_UNREACHABLE();
}

} // namespace

QString permissionId(Permission permission) {
    return QString::fromLatin1(namesOf(permission).id);
}

std::optional<Permission> permissionFromId(const QString& id) {
    // Only members of allPermissions can be found. The comparison is case-sensitive: "calendars"
    // matches, "Calendars" gives nullopt.
    for (Permission permission : allPermissions) {
        if (id == QLatin1String(namesOf(permission).id))
            return permission;
    }
    return std::nullopt;
}

QString permissionSettingsAnchor(Permission permission) {
    return QString::fromLatin1(namesOf(permission).settingsAnchor);
}

} // namespace Orv
