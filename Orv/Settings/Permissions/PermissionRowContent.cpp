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

// Each row names what Orv checks on this desktop and what needs it.
Description describe(Permission permission) {
    switch (permission) {
    case Permission::Accessibility:
        return {u"Sending Keys (XTEST)"_s, u"accessibility"_s,
                u"Snippet expansion and paste actions type into the window you work in."_s};
    case Permission::FullDiskAccess:
        return {u"Your Files"_s, u"internaldrive"_s,
                u"File search lists what plocate's index and your files' permissions allow."_s};
    case Permission::InputMonitoring:
        return {u"Reading Keys (RECORD)"_s, u"keyboard"_s,
                u"Snippet triggers typed in any window."_s};
    case Permission::ScreenRecording:
        return {u"Reading the Screen"_s, u"rectangle.inset.filled.on.rectangle"_s,
                u"Focus mode's glass over the other windows."_s};
    case Permission::Calendars:
        return {u"Calendars"_s, u"calendar"_s,
                u"The ~/.calendars folder: today's events, Join Next Meeting."_s};
    case Permission::Reminders:
        return {u"Reminders"_s, u"checklist"_s,
                u"The tasks in ~/.calendars: quick reminders from the launcher."_s};
    case Permission::Contacts:
        return {u"Contacts"_s, u"person.crop.circle"_s,
                u"The ~/.contacts folder: email, call, and copy contact details."_s};
    }
    return {};
}

// Granted only by a change the user makes outside Orv, never by a prompt.
bool isSettingsOnly(Permission permission) {
    return permission == Permission::Accessibility || permission == Permission::FullDiskAccess;
}

// What the user changes, by hand, for a permission the probes found
// refused. No desktop settings page changes what they read (the X server's
// extensions, the vdir folders' modes), so no row offers to open one.
QString deniedHint(Permission permission) {
    switch (permission) {
    case Permission::InputMonitoring:
        return u"The X server refuses key recording (RECORD). Allow it, then re-check."_s;
    case Permission::Calendars:
    case Permission::Reminders:
        return u"Orv can't read ~/.calendars. Make it readable, then re-check."_s;
    case Permission::Contacts:
        return u"Orv can't read ~/.contacts. Make it readable, then re-check."_s;
    default:
        // The probes never deny the others.
        return u"Denied by the system. Allow Orv there, then re-check."_s;
    }
}

// What a settings-only permission not found needs.
QString missingHint(Permission permission) {
    if (permission == Permission::Accessibility)
        return u"Needs an X11 session with the XTEST extension; re-check after changing it."_s;
    return u"Follows your files' own permissions; re-check after changing them."_s;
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
        row.hint = deniedHint(permission);
        break;
    case PermissionStatus::NotDetermined:
        row.badge = u"Not set"_s;
        if (isSettingsOnly(permission)) {
            row.hint = missingHint(permission);
        } else {
            row.button = PermissionButton::Request;
            row.hint = u"Retry asks the desktop again; re-check after responding."_s;
        }
        break;
    }
    if (row.button == PermissionButton::Request)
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
        // Asking again changes nothing: the row says what to do instead.
        row.hint = deniedHint(permission);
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
