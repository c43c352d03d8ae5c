// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QStringView>

class QDBusMessage;

namespace Orv {

/// The desktop's power, session and housekeeping actions ("orv.system").
Q_DECLARE_LOGGING_CATEGORY(lcSystem)

/// Whether `reply` is a D-Bus error; if so, logs one line naming `command`
/// (as the user knows it, "Sleep") and the error:
/// "orv: Sleep failed: org.freedesktop.DBus.Error.AccessDenied: …".
bool logIfFailed(QStringView command, const QDBusMessage& reply);

} // namespace Orv
