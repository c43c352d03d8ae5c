// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/LauncherToasts.h"

#include "Core/Async/Async.h"
#include "Core/Async/Clock.h"
#include "Core/Observable/AssignIfChanged.h"

#include <QPointer>
#include <QUuid>

namespace Orv {

// Each toast is published through `setToast`, and a coroutine waiting on the clock clears it after
// `duration`. `m_hideTask` holds the pending wait, so only the latest toast's timer counts.
LauncherToasts::LauncherToasts(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

LauncherToasts::~LauncherToasts() {
    m_hideTask.cancel();
}

void LauncherToasts::setToast(std::optional<LauncherToast> toast) {
    assignIfChanged(this, m_toast, std::move(toast), &LauncherToasts::toastChanged);
}

void LauncherToasts::show(const QString& text, const QString& systemImage) {
    setToast(LauncherToast{QUuid::createUuid(), text, systemImage});
    // Without this, a toast shown at 0 ms would clear one shown at 600 ms after only 500 ms, when
    // its own 1100 ms ran out.
    m_hideTask.cancel();
    m_hideTask = startTask([self = QPointer<LauncherToasts>(this),
                            &clock = m_clock](CancellationToken cancellation) -> QCoro::Task<> {
        // The object may be destroyed during this wait, so `self` is tested again afterwards.
        co_await sleep(clock, duration, cancellation);
        // A cancelled task belongs to a toast that a newer one replaced.
        if (self && !cancellation.isCancelled())
            self->setToast(std::nullopt);
    });
}

void LauncherToasts::showConfirmation(const QString& text) {
    show(text, confirmationSymbol.toString());
}

void LauncherToasts::showFailure(const QString& text) {
    show(text, failureSymbol.toString());
}

} // namespace Orv
