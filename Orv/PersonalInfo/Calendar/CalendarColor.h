// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QJsonObject>

#include <optional>

namespace Orv {

/// A calendar's colour as sRGB components from 0 to 1; alpha is not kept.
/// Plain value; any thread.
struct CalendarColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    /// `color` in sRGB; none without a valid colour.
    static std::optional<CalendarColor> fromColor(const std::optional<QColor>& color);

    /// {"red": …, "green": …, "blue": …}.
    QJsonObject toJson() const;
    /// The colour of an object with all three keys as numbers; none otherwise.
    static std::optional<CalendarColor> fromJson(const QJsonObject& object);

    QColor toColor() const { return QColor::fromRgbF(red, green, blue); }

    friend bool operator==(const CalendarColor&, const CalendarColor&) = default;
};

/// Hashes the three components in the order red, green, blue.
size_t qHash(const CalendarColor& color, size_t seed = 0) noexcept;

} // namespace Orv
