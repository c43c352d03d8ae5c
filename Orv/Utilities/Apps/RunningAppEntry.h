// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/RunningApp.h"
#include "Utilities/Apps/AppEntry.h"

#include <optional>

namespace Orv {

/// The launcher's entry of a running application: id "running:" and its
/// desktop-file id, or "running:pid:" and the pid when no desktop entry
/// matched; its `.desktop` path as icon path; no last-used date. None for an
/// application without a name. Pure; any thread.
std::optional<AppEntry> appEntryFromRunningApp(const RunningApp& app);

} // namespace Orv
