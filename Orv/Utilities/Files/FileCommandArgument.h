// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/AnyCommandArgument.h"

#include <QString>

#include <optional>

namespace Orv {

/// The path of the file a file command is run on: the local path of a
/// `QUrl` argument naming a local file. None for a missing argument, one of
/// another type, or a URL of another scheme, on which the file commands do
/// nothing. Pure; any thread.
std::optional<QString> fileCommandPath(const std::optional<AnyCommandArgument>& argument);

} // namespace Orv
