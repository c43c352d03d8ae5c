// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Permissions/PermissionRowContent.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

struct Description {
    QString title;
    QString systemImage;
    QString detail;
};

Description describe(Permission permission) {
    switch (permission) {
    case Permission::Accessibility:
        return {u"Accessibility"_s, u"accessibility"_s,
                u"Window management, snippet expansion, paste actions."_s};
    case Permission::FullDiskAccess:
        return {u"Full Disk Access"_s, u"internaldrive"_s,
                u"File search also covers protected folders."_s};
    case Permission::InputMonitoring:
        return {u"Input Monitoring"_s, u"keyboard"_s, u"Hyper Key, snippet triggers."_s};
    case Permission::ScreenRecording:
        return {u"Screen Recording"_s, u"rectangle.inset.filled.on.rectangle"_s,
                u"Screenshot capture commands."_s};
    case Permission::Calendars:
        return {u"Calendars"_s, u"calendar"_s, u"Today's events, Join Next Meeting."_s};
    case Permission::Reminders:
        return {u"Reminders"_s, u"checklist"_s, u"Quick reminder creation from the launcher."_s};
    case Permission::Contacts:
        return {u"Contacts"_s, u"person.crop.circle"_s,
                u"Email, call, and copy contact details."_s};
    }
    return {};
}

// Granted only through the desktop's settings, never by a prompt.
bool isSettingsOnly(Permission permission) {
    return permission == Permission::Accessibility || permission == Permission::FullDiskAccess;
}

// The row's title, symbol and detail line; nothing that depends on a status.
PermissionRowContent withoutStatus(Permission permission) {
    Description description = describe(permission);
    return {std::move(description.title),
            std::move(description.systemImage),
            std::move(description.detail),
            {},
            PermissionButton::None,
            {},
            {}};
}

} // namespace

PermissionRowContent PermissionRowContent::of(Permission permission, PermissionStatus status) {
    PermissionRowContent row = withoutStatus(permission);
    switch (status) {
    case PermissionStatus::Granted:
        row.badge = u"Granted"_s;
        break;
    case PermissionStatus::Denied:
        row.badge = u"Denied"_s;
        row.button = PermissionButton::OpenSettings;
        row.hint = u"Denied by the desktop. Open Settings, allow Orv, then re-check."_s;
        break;
    case PermissionStatus::NotDetermined:
        row.badge = u"Not set"_s;
        if (isSettingsOnly(permission)) {
            row.button = PermissionButton::OpenSettings;
            row.hint = u"Open Settings, allow Orv, then re-check."_s;
        } else {
            row.button = PermissionButton::Request;
            row.hint = u"Retry asks the desktop again; re-check after responding."_s;
        }
        break;
    }
    if (row.button == PermissionButton::OpenSettings)
        row.buttonTitle = u"Open Settings"_s;
    else if (row.button == PermissionButton::Request)
        row.buttonTitle = u"Retry"_s;
    return row;
}

PermissionRowContent PermissionRowContent::forOnboarding(Permission permission,
                                                         PermissionStatus status) {
    PermissionRowContent row = withoutStatus(permission);
    switch (status) {
    case PermissionStatus::Granted:
        break;
    case PermissionStatus::Denied:
        row.button = PermissionButton::OpenSettings;
        row.buttonTitle = u"Open Settings"_s;
        break;
    case PermissionStatus::NotDetermined:
        row.button = PermissionButton::Request;
        row.buttonTitle = u"Grant"_s;
        break;
    }
    return row;
}

QString permissionStatusName(PermissionStatus status) {
    switch (status) {
    case PermissionStatus::Granted:
        return u"granted"_s;
    case PermissionStatus::Denied:
        return u"denied"_s;
    case PermissionStatus::NotDetermined:
        break;
    }
    return u"notDetermined"_s;
}

} // namespace Orv
