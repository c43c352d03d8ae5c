#pragma once

namespace Orv {

/// Whether views draw with a light or a dark palette.
enum class ColorScheme {
    Light,
    Dark,
};

} // namespace Orv
