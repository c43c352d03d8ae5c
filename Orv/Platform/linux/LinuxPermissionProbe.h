// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PermissionProbe.h"

typedef struct xcb_connection_t xcb_connection_t;

namespace Orv {

/// What Linux really allows, probed per permission:
/// - accessibility: the X server offers XTEST (synthetic input);
/// - full disk access: always granted (file access is the file modes' business);
/// - input monitoring: the X server lets Orv create a RECORD context;
/// - screen recording: a pixel of the root window can be read;
/// - calendars and reminders: `~/.calendars` is a readable folder, contacts:
///   `~/.contacts` (the vdir folders); denied when present but unreadable,
///   not determined when missing.
/// The X probes answer not determined without an X connection. There is
/// nothing to ask for: `requestAccess` answers at once. Main thread only.
class LinuxPermissionProbe final : public PermissionProbe {
public:
    /// Probes the X server of `connection`, or Qt's own when it is null.
    explicit LinuxPermissionProbe(xcb_connection_t* connection = nullptr);

    PermissionStatus status(Permission permission) override;
    QCoro::Task<std::optional<QString>> requestAccess(Permission permission) override;

private:
    xcb_connection_t* connection() const;

    xcb_connection_t* m_connection;
};

} // namespace Orv
