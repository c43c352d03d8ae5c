// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// A colour of a launcher theme, as sRGB components from 0 to 1. QtCore has
/// no colour type; views turn it into a `QColor` with `QColor::fromRgbF`.
/// Plain value; any thread.
struct ThemeColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /// An opaque colour from 8-bit components.
    static constexpr ThemeColor fromRgb8(int red, int green, int blue) {
        return {red / 255.0, green / 255.0, blue / 255.0, 1};
    }

    /// An opaque gray of `level` (0 black, 1 white).
    static constexpr ThemeColor gray(double level) { return {level, level, level, 1}; }

    friend bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

} // namespace Orv
