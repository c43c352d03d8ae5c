// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/AppWindows.h"

#include "Core/Async/WaitUntil.h"

namespace Orv {

namespace {

// The flip is its own inverse: y' = maxY − y − h.
QRectF flippedOnPrimary(const QRectF& frame, const QList<ScreenDescription>& screens) {
    // Without a screen there is no height to flip against.
    if (screens.isEmpty())
        return frame;
    const QRectF& primary = screens.constFirst().frame;
    // With a primary screen from 0 to 1080, a frame at y 100 and 200 high goes to 780, and
    // flipping that gives 100 again.
    const qreal maxY = primary.y() + primary.height();
    return {frame.x(), maxY - frame.y() - frame.height(), frame.width(), frame.height()};
}

} // namespace

QRectF toAccessibilitySpace(const QRectF& frame, const QList<ScreenDescription>& screens) {
    return flippedOnPrimary(frame, screens);
}

QRectF fromAccessibilitySpace(const QRectF& frame, const QList<ScreenDescription>& screens) {
    return flippedOnPrimary(frame, screens);
}

// The wait runs on after this returns, so `windows` and `clock` must outlive the task.
QCoro::Task<> untilActivated(AppWindows& windows, Clock& clock, std::function<bool()> activated) {
    return waitUntil(clock, activationWait, std::move(activated), &windows,
                     &AppWindows::activeWindowChanged, &AppWindows::applicationActivated);
}

} // namespace Orv
