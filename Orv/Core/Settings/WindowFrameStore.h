// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/JsonValueStore.h"

#include <QMap>
#include <QRectF>
#include <QString>

#include <optional>

namespace Orv {

/// Where Orv's own windows were last left, by the window's name
/// ("OrvOnboardingWindow"), so that they come back there on the next run.
///
/// Kept in "window-frames.json" in the store folder: an object from name to
/// `{"x", "y", "width", "height"}`, the frame in y-up global points. A file
/// with an entry it cannot read counts as empty. Whether a kept frame still
/// lies on a screen is the window's question, not the store's. Main thread
/// only.
class WindowFrameStore final : public JsonValueStore<QMap<QString, QRectF>> {
    Q_OBJECT

public:
    /// Reads `filePath`, or "window-frames.json" in the store folder when it
    /// is empty.
    explicit WindowFrameStore(const QString& filePath = {}, QObject* parent = nullptr);

    /// The frame kept under `name`; none when there is none.
    std::optional<QRectF> frame(const QString& name) const;
    /// Keeps `frame` under `name` and saves when it changed. An empty or
    /// non-finite frame is not kept.
    void setFrame(const QString& name, const QRectF& frame);
};

} // namespace Orv
