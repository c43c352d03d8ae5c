// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

namespace Orv {

/// A monitor's identity read from its EDID block, for screen keys that
/// survive restarts, re-plugging and another port. Pure; any thread.
namespace EdidIdentity {

/// A 32-bit number made from the manufacturer, product code, serial number
/// and serial text of `edid` (FNV-1a, so it never changes between runs or
/// builds). None when `edid` is not an EDID block (under 128 bytes or
/// without the fixed header). Two monitors of one model without any serial
/// get the same number.
std::optional<quint32> displayNumber(const QByteArray& edid);

} // namespace EdidIdentity

} // namespace Orv
