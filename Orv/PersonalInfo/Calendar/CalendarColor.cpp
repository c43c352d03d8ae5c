// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/CalendarColor.h"

using namespace Qt::StringLiterals;

namespace Orv {

std::optional<CalendarColor> CalendarColor::fromColor(const std::optional<QColor>& color) {
    if (!color || !color->isValid())
        return std::nullopt;
    // Qt's colours are sRGB: converting to RGB only leaves other models.
    // Read at 16 bits rather than through the float accessors, so "#FF8000"
    // gives 128/255 to double precision.
    const QRgba64 rgb = color->toRgb().rgba64();
    constexpr double full = 65535.0;
    return CalendarColor{rgb.red() / full, rgb.green() / full, rgb.blue() / full};
}

QJsonObject CalendarColor::toJson() const {
    return QJsonObject{{u"red"_s, red}, {u"green"_s, green}, {u"blue"_s, blue}};
}

std::optional<CalendarColor> CalendarColor::fromJson(const QJsonObject& object) {
    const QJsonValue red = object.value(u"red"_s);
    const QJsonValue green = object.value(u"green"_s);
    const QJsonValue blue = object.value(u"blue"_s);
    if (!red.isDouble() || !green.isDouble() || !blue.isDouble())
        return std::nullopt;
    return CalendarColor{red.toDouble(), green.toDouble(), blue.toDouble()};
}

size_t qHash(const CalendarColor& color, size_t seed) noexcept {
    return qHashMulti(seed, color.red, color.green, color.blue);
}

} // namespace Orv
