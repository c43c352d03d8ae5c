#pragma once

namespace Orv {

/// The answer to the update framework's first-run question about what it may
/// do on its own. Plain value; any thread.
struct UpdatePermissionResponse {
    bool automaticUpdateChecks = false;
    bool automaticUpdateDownloading = false;
    bool sendSystemProfile = false;

    friend bool operator==(const UpdatePermissionResponse&,
                           const UpdatePermissionResponse&) = default;
};

} // namespace Orv
