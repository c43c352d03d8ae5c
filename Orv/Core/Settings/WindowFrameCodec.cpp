// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/WindowFrameCodec.h"

#include <QJsonObject>

#include <cmath>

namespace Orv {

// The `> 0` tests alone would let an infinite size through. A negative origin is fine: x = -1200
// is kept.
bool WindowFrameCodec::isUsable(const QRectF& frame) {
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width()) &&
           std::isfinite(frame.height()) && frame.width() > 0 && frame.height() > 0;
}

std::optional<WindowFrameCodec::Frames> WindowFrameCodec::decode(const QJsonValue& json) {
    // An empty object is valid and gives an empty map; null or an array is rejected.
    if (!json.isObject())
        return std::nullopt;
    Frames frames;
    const QJsonObject object = json.toObject();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        // An entry that is not an object becomes an empty one here, so its members fail the number
        // test below.
        const QJsonObject frame = entry.value().toObject();
        const QJsonValue x = frame.value(u"x");
        const QJsonValue y = frame.value(u"y");
        const QJsonValue width = frame.value(u"width");
        const QJsonValue height = frame.value(u"height");
        if (!x.isDouble() || !y.isDouble() || !width.isDouble() || !height.isDouble())
            return std::nullopt;
        const QRectF rect(x.toDouble(), y.toDouble(), width.toDouble(), height.toDouble());
        if (!isUsable(rect))
            return std::nullopt;
        frames.insert(entry.key(), rect);
    }
    return frames;
}

// JSON has no form for a non-finite number, and one bad frame makes `decode` reject the whole
// file, so `isUsable` must hold for each frame passed in.
QJsonValue WindowFrameCodec::encode(const Frames& frames) {
    QJsonObject object;
    for (auto entry = frames.begin(); entry != frames.end(); ++entry) {
        const QRectF& frame = entry.value();
        object.insert(entry.key(), QJsonObject{{QStringLiteral("x"), frame.x()},
                                               {QStringLiteral("y"), frame.y()},
                                               {QStringLiteral("width"), frame.width()},
                                               {QStringLiteral("height"), frame.height()}});
    }
    return object;
}

} // namespace Orv
