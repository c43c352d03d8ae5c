// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/WindowFrameStore.h"

#include "Core/Settings/WindowFrameCodec.h"

namespace Orv {

WindowFrameStore::WindowFrameStore(const QString& filePath, QObject* parent)
    : JsonValueStore(u"window-frames.json", filePath, Json::Format::Pretty,
                     {WindowFrameCodec::decode, WindowFrameCodec::encode}, {}, parent) {}

std::optional<QRectF> WindowFrameStore::frame(const QString& name) const {
    const auto found = value().constFind(name);
    if (found == value().constEnd())
        return std::nullopt;
    return *found;
}

void WindowFrameStore::setFrame(const QString& name, const QRectF& frame) {
    // One unusable frame in the file would cost all the others at the next `decode`. Returning
    // here also leaves the frame kept earlier under `name` as it was.
    if (!WindowFrameCodec::isUsable(frame))
        return;
    WindowFrameCodec::Frames frames = value();
    frames.insert(name, frame);
    // Setting the same frame again leaves the map equal, so no save is requested.
    if (setValue(std::move(frames)))
        save();
}

} // namespace Orv
