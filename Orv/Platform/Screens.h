// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ScreenDescription.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

namespace Orv {

/// The desktop's screens and the pointer, in the launcher's y-up global
/// points (see `ScreenDescription`).
///
/// Main thread only; `screensChanged` is emitted on the main thread, once
/// for a burst of changes, after the event-loop turn that saw them.
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The screens in the desktop's order: the primary screen (the main
    /// screen) first, then the others. Empty when there is no display.
    virtual QList<ScreenDescription> screens() const = 0;

    /// Where the pointer is now, in y-up global points.
    virtual QPointF pointerLocation() const = 0;

    /// Where the y-up origin (the primary screen's bottom-left corner) lies
    /// in Qt's global coordinates (top-left origin, y down, logical pixels).
    virtual QPointF originInQt() const = 0;

    /// `rect` in y-up points as Qt global coordinates, for the y-up origin
    /// at `originInQt`: (o.x + x, o.y − y − h, w, h).
    static QRectF toQt(const QRectF& rect, QPointF originInQt) {
        return {originInQt.x() + rect.x(), originInQt.y() - rect.y() - rect.height(), rect.width(),
                rect.height()};
    }
    /// `rect` in Qt global coordinates as y-up points; the inverse of `toQt`.
    static QRectF fromQt(const QRectF& rect, QPointF originInQt) {
        return {rect.x() - originInQt.x(), originInQt.y() - rect.y() - rect.height(), rect.width(),
                rect.height()};
    }

Q_SIGNALS:
    /// The screens, their arrangement or their work areas changed.
    void screensChanged();
};

} // namespace Orv
