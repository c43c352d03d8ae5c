// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/AppWindows.h"

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"

namespace Orv {

namespace {

// The flip is its own inverse: y' = maxY − y − h.
QRectF flippedOnPrimary(const QRectF& frame, const QList<ScreenDescription>& screens) {
    if (screens.isEmpty())
        return frame;
    const QRectF& primary = screens.constFirst().frame;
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

QCoro::Task<> untilActivated(AppWindows& windows, Clock& clock, std::function<bool()> activated) {
    if (activated())
        co_return;
    CancellationSource arrived;
    const auto check = [&activated, &arrived] {
        if (activated())
            arrived.cancel();
    };
    const QMetaObject::Connection activeWindow =
        QObject::connect(&windows, &AppWindows::activeWindowChanged, &windows, check);
    const QMetaObject::Connection frontmostApp =
        QObject::connect(&windows, &AppWindows::applicationActivated, &windows, check);
    co_await sleep(clock, activationWait, arrived.token());
    QObject::disconnect(activeWindow);
    QObject::disconnect(frontmostApp);
}

} // namespace Orv
