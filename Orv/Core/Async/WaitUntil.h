// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <array>
#include <chrono>
#include <functional>

namespace Orv {

/// Returns once `reached` holds, asked now and after each emission of one of
/// `changed` on `sender`, or after `limit` on `clock`. `sender` and `clock`
/// must outlive the wait. Main thread.
template <typename Sender, typename... Signals>
QCoro::Task<> waitUntil(Clock& clock, std::chrono::milliseconds limit,
                        std::function<bool()> reached, const Sender* sender, Signals... changed) {
    if (reached())
        co_return;
    CancellationSource arrived;
    const auto check = [&reached, &arrived] {
        if (reached())
            arrived.cancel();
    };
    const std::array<QMetaObject::Connection, sizeof...(Signals)> watches{
        QObject::connect(sender, changed, sender, check)...};
    co_await sleep(clock, limit, arrived.token());
    for (const QMetaObject::Connection& watch : watches)
        QObject::disconnect(watch);
}

} // namespace Orv
