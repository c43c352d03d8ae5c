// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// Whether views draw with a light or a dark palette.
enum class ColorScheme {
    Light,
    Dark,
};

} // namespace Orv
