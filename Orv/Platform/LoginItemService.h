// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// Whether Orv starts when the user signs in: the application's login item.
/// Main thread; every call is synchronous (a few small file operations).
class LoginItemService {
public:
    /// The login item's state; only `enabled` counts as on.
    enum class Status {
        /// Orv starts at sign-in.
        enabled,
        /// There is no login item, or it is switched off.
        notRegistered,
        /// Registered, but waiting for the user's approval (no Linux desktop
        /// asks for one; fakes answer it).
        requiresApproval,
        /// The item cannot be found.
        notFound,
    };

    virtual ~LoginItemService() = default;

    /// The state now, read afresh on every call.
    virtual Status status() const = 0;

    /// Makes Orv start at sign-in. None on success, else the reason in
    /// words ("Permission denied").
    virtual std::optional<QString> registerItem() = 0;

    /// Stops Orv starting at sign-in. None on success (also when there was
    /// nothing to remove), else the reason in words.
    virtual std::optional<QString> unregisterItem() = 0;
};

} // namespace Orv
