// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <span>

namespace Orv {

/// The dim strengths the Focus mode's dim row steps through, in order.
inline constexpr std::array<double, 5> dimPresets{0.0, 0.1, 0.2, 0.3, 0.4};

/// The preset after the one nearest `current`, wrapping from the last to the
/// first; on a tie the earlier preset counts as nearest. `current` itself
/// when there are no presets. Pure; any thread.
double nextPresetValue(std::span<const double> presets, double current);

/// `value` as a whole percentage, halves away from zero ("13%" for 0.125).
/// A value that is not finite, or whose percentage does not fit a 64-bit
/// integer (a hand-edited settings file), reads "—%". Pure; any thread.
QString percentLabel(double value);

} // namespace Orv
