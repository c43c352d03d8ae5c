// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopApplication.h"
#include "Utilities/Apps/AppEntry.h"

namespace Orv {

/// The index entry of an application found in the application folders: its
/// bundle identifier is the desktop-file id without ".desktop", its icon path
/// and bundle URL the `.desktop` file. Its last-used date is that of the
/// program its `Exec` line runs (`DesktopApplication::executable`), never
/// the `.desktop` file's, whose access time every scan changes; none when the
/// program was not found. Reads the file system; any thread.
AppEntry appEntryFromDesktopApplication(const DesktopApplication& application);

} // namespace Orv
