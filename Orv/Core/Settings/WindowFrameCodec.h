// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>
#include <QMap>
#include <QRectF>
#include <QString>

#include <optional>

namespace Orv {

/// The JSON form of "window-frames.json": an object from a window's name to
/// `{"x", "y", "width", "height"}`. A file with an entry it cannot read (a
/// missing or non-numeric member, an empty or non-finite frame) is rejected
/// whole. Pure functions; any thread.
class WindowFrameCodec {
public:
    /// Window name → frame.
    using Frames = QMap<QString, QRectF>;

    /// Whether `frame` may be kept: finite, with a width and a height.
    static bool isUsable(const QRectF& frame);

    /// The frames a file holds; nullopt when any of them is unreadable.
    static std::optional<Frames> decode(const QJsonValue& json);

    /// The file's contents for `frames`.
    static QJsonValue encode(const Frames& frames);
};

} // namespace Orv
