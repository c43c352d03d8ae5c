// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Orv {

/// `line` as well-formed UTF-8: unchanged when it is, else with each byte
/// that belongs to no character replaced by U+FFFD, so one bad byte in a
/// tool's output line costs one character, not the line. Pure; any thread.
QByteArray validUtf8(const QByteArray& line);

} // namespace Orv
