// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// The answer to the update framework's first-run question about what it may
/// do on its own. Plain value; any thread.
struct UpdatePermissionResponse {
    /// The framework may check for updates on its own schedule.
    bool automaticUpdateChecks = false;
    /// The framework may download a release it found without asking.
    bool automaticUpdateDownloading = false;
    /// The framework may send a profile of this system with its checks.
    bool sendSystemProfile = false;

    friend bool operator==(const UpdatePermissionResponse&,
                           const UpdatePermissionResponse&) = default;
};

} // namespace Orv
