// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace Orv {

/// Sets the environment variable `name` to `value` for Orv itself and
/// remembers that Orv set it, so `childProcessEnvironment` leaves it out.
/// Call it only for a variable the user did not set, before any other
/// thread starts (main() does, for the Qt platform it picks).
void setOwnEnvironmentVariable(const QByteArray& name, const QByteArray& value);

/// The environment every program Orv starts gets: Orv's own environment
/// (the user's), without the variables Orv set for itself
/// (`setOwnEnvironmentVariable`). Any thread.
QProcessEnvironment childProcessEnvironment();

} // namespace Orv
