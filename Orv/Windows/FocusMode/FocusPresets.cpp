// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusPresets.h"

#include <cmath>

namespace Orv {

double nextPresetValue(std::span<const double> presets, double current) {
    if (presets.empty())
        return current;
    std::size_t nearest = 0;
    for (std::size_t index = 1; index < presets.size(); ++index) {
        if (std::abs(presets[index] - current) < std::abs(presets[nearest] - current))
            nearest = index;
    }
    return presets[(nearest + 1) % presets.size()];
}

QString percentLabel(double value) {
    const double percent = std::round(value * 100);
    // 2^63 is exact as a double; converting anything outside
    // [-2^63, 2^63) (or NaN) to qint64 is undefined, so it is tested first.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(percent) || percent >= limit || percent < -limit)
        return QStringLiteral("—%");
    return QString::number(qint64(percent)) + u'%';
}

} // namespace Orv
