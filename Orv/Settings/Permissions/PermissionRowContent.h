// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Permission.h"
#include "Platform/PermissionStatus.h"

#include <QString>

namespace Orv {

/// What the status button of a permission row does.
enum class PermissionButton {
    /// No button: granted, or changed only by hand outside Orv (the hint
    /// says how; no desktop settings page changes what Orv probes).
    None,
    /// "Retry" in the Permissions pane, "Grant" in onboarding: asks for the
    /// permission.
    Request,
};

/// One row of the Permissions pane as it reads for a status: the
/// permission's title, symbol and detail line, the badge, the status button
/// and the hint under the row (empty for none). Plain value.
struct PermissionRowContent {
    QString title;
    QString systemImage;
    QString detail;
    /// "Granted", "Denied" or "Not set".
    QString badge;
    PermissionButton button = PermissionButton::None;
    /// "Retry", "Grant", or empty without a button.
    QString buttonTitle;
    QString hint;

    /// The row of `permission` at `status`. Accessibility and full disk
    /// access can only be changed by hand, so they never offer "Retry"; the
    /// others ask again while not determined. A denied row, and a
    /// settings-only one not determined, offer no button: the hint says
    /// what the user changes (the X server, a folder's mode) and to
    /// re-check.
    static PermissionRowContent of(Permission permission, PermissionStatus status);
    /// The row of `permission` at `status` in the onboarding's permissions
    /// step: the same title, symbol and detail line, no badge; no button
    /// and no hint when granted, "Grant" (which asks for it) when not
    /// determined, and when denied no button but the pane's hint.
    static PermissionRowContent forOnboarding(Permission permission, PermissionStatus status);
};

/// The stable name of `status` for views: "granted", "denied" or
/// "notDetermined".
QString permissionStatusName(PermissionStatus status);

} // namespace Orv
