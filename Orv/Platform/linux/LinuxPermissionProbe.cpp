// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/LinuxPermissionProbe.h"

#include "Platform/linux/VdirFolders.h"
#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>

#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace Orv {

namespace {

// Turns what the X server and the file system permit into a permission status. For the X
// permissions, status first resolves a connection: the one given at construction, else the one Qt
// holds, else null, which the helpers report as not determined. They differ on failure: a refused
// RECORD request is denied, while a missing XTEST or a failed screen read stays not determined.
// Calendar, reminder and contact access is judged from the vdir folders instead.
bool hasExtension(xcb_connection_t* connection, xcb_extension_t* extension) {
    // xcb caches this reply per connection and owns it, so it must not be freed.
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
    return data && data->present;
}

PermissionStatus grantedWhen(bool allowed) {
    return allowed ? PermissionStatus::Granted : PermissionStatus::NotDetermined;
}

PermissionStatus syntheticInputStatus(xcb_connection_t* connection) {
    return grantedWhen(connection && hasExtension(connection, &xcb_test_id));
}

// RECORD may be present yet refused by the server's security policy, so a
// context is really created (and freed at once; it is never enabled).
PermissionStatus inputRecordingStatus(xcb_connection_t* connection) {
    if (!connection || !hasExtension(connection, &xcb_record_id))
        return PermissionStatus::NotDetermined;
    // RECORD expects a client to negotiate the version before its other requests, so this precedes
    // the context.
    const auto version = xcbReplyOrNone(connection, xcb_record_query_version(connection, 1, 13),
                                        &xcb_record_query_version_reply);
    if (!version)
        return PermissionStatus::Denied;
    const xcb_record_context_t context = xcb_generate_id(connection);
    xcb_record_range_t range{};
    // The range spans core events 2 to 3, key press and key release, and is the single range
    // passed below.
    range.device_events.first = XCB_KEY_PRESS;
    range.device_events.last = XCB_KEY_RELEASE;
    const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
    // The checked form brings the server's refusal back here as an error instead of leaving it in
    // the event queue.
    if (xcbRequestError(connection, xcb_record_create_context_checked(connection, context, 0, 1, 1,
                                                                      &clients, &range)))
        return PermissionStatus::Denied;
    xcb_record_free_context(connection, context);
    // Freeing has no reply to wait for, so without a flush the request could sit in the output
    // buffer and the context would linger.
    xcb_flush(connection);
    return PermissionStatus::Granted;
}

PermissionStatus screenCaptureStatus(xcb_connection_t* connection) {
    if (!connection)
        return PermissionStatus::NotDetermined;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return PermissionStatus::NotDetermined;
    const auto image = xcbReplyOrNone(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, 1, 1, ~0u),
        &xcb_get_image_reply);
    return grantedWhen(image != nullptr);
}

} // namespace

LinuxPermissionProbe::LinuxPermissionProbe(xcb_connection_t* connection)
    : m_connection(connection) {}

xcb_connection_t* LinuxPermissionProbe::connection() const {
    if (m_connection)
        return m_connection;
    // The cast gives null under a plain QCoreApplication, and the native interface is null when Qt
    // is not running on X11.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

PermissionStatus LinuxPermissionProbe::status(Permission permission) {
    switch (permission) {
    case Permission::Accessibility:
        return syntheticInputStatus(connection());
    case Permission::FullDiskAccess:
        return PermissionStatus::Granted;
    case Permission::InputMonitoring:
        return inputRecordingStatus(connection());
    case Permission::ScreenRecording:
        return screenCaptureStatus(connection());
    case Permission::Calendars:
    case Permission::Reminders:
        // Reminders are VTODO entries in the calendar collections.
        return vdirFolderStatus(vdirCalendarsFolder());
    case Permission::Contacts:
        return vdirFolderStatus(vdirContactsFolder());
    }
    Q_UNREACHABLE();
}

QCoro::Task<std::optional<QString>> LinuxPermissionProbe::requestAccess(Permission) {
    // Linux has no consent dialog to show: access is what the probes find.
    co_return std::nullopt;
}

} // namespace Orv
