// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QObject>

#include <unordered_map>

class QTimer;

namespace Orv {

/// `Clock` over the system time and single-shot `QTimer`s. Main thread only.
class SystemClock final : public QObject, public Clock {
    Q_OBJECT
public:
    explicit SystemClock(QObject* parent = nullptr);
    ~SystemClock() override;

    QDateTime now() const override;
    TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    std::unordered_map<TimerId, QTimer*> m_timers;
    TimerId m_nextId = 1;
};

} // namespace Orv
