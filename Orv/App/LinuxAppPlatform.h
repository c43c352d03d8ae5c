// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/AppPlatform.h"

#include <memory>

namespace Orv {

/// The desktop Orv runs on: the X11, D-Bus and freedesktop implementations
/// of every Platform interface the delegate uses, made once for the run.
/// Create after the QGuiApplication; main thread only.
class LinuxAppPlatform {
public:
    LinuxAppPlatform();
    ~LinuxAppPlatform();
    LinuxAppPlatform(const LinuxAppPlatform&) = delete;
    LinuxAppPlatform& operator=(const LinuxAppPlatform&) = delete;

    /// The services for `AppDelegate`; they refer to this object, which must
    /// outlive the delegate.
    AppPlatform services();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace Orv
