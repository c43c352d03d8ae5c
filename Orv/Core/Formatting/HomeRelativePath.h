// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// A folder as a row's subtitle names it: "~" for `home` itself, "~" and
/// the rest of the path for a folder below `home` ("~/Documents/Reports"),
/// any other folder unchanged. Both paths are compared cleaned, so
/// "/home/anabel" is not below "/home/ana". Pure; any thread.
QString homeRelativePath(const QString& folder, const QString& home);

} // namespace Orv
