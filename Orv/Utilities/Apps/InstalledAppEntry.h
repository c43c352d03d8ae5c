// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopApplication.h"
#include "Utilities/Apps/AppEntry.h"

namespace Orv {

/// The index entry of an application found in the application folders: its
/// bundle identifier is the desktop-file id without ".desktop", its icon path
/// and bundle URL the `.desktop` file. It has no last-used date: no file's
/// times tell when the user ran it (anything that runs the program moves
/// them), so the index dates it from Orv's own usage record
/// (`AppCacheService`). Pure; any thread.
AppEntry appEntryFromDesktopApplication(const DesktopApplication& application);

} // namespace Orv
