// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// What the desktop allows Orv for one `Permission`. Plain value; any thread.
enum class PermissionStatus {
    Granted,
    Denied,
    NotDetermined,
};

} // namespace Orv
