// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/SystemColor.h"

#include <array>
#include <cstddef>

namespace Orv {

namespace {

// In the order of TileTint.
constexpr std::array<ThemeColor, 12> values = {
    ThemeColor::fromRgb8(0, 122, 255),   // blue
    ThemeColor::fromRgb8(255, 59, 48),   // red
    ThemeColor::fromRgb8(255, 149, 0),   // orange
    ThemeColor::fromRgb8(255, 204, 0),   // yellow
    ThemeColor::fromRgb8(52, 199, 89),   // green
    ThemeColor::fromRgb8(175, 82, 222),  // purple
    ThemeColor::fromRgb8(88, 86, 214),   // indigo
    ThemeColor::fromRgb8(255, 45, 85),   // pink
    ThemeColor::fromRgb8(48, 176, 199),  // teal
    ThemeColor::fromRgb8(50, 173, 230),  // cyan
    ThemeColor::fromRgb8(0, 199, 190),   // mint
    ThemeColor::fromRgb8(142, 142, 147), // gray
};

} // namespace

ThemeColor systemColor(TileTint color) {
    return values.at(static_cast<std::size_t>(color));
}

} // namespace Orv
