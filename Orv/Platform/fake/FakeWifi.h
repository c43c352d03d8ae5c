// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Wifi.h"

#include <QList>

namespace Orv {

/// A Wi-Fi held in memory, for tests: answers the state it is given and
/// records the requests made of it without changing the state, taking
/// them or not as told. Main thread only.
class FakeWifi final : public Wifi {
public:
    State state() const override { return m_state; }
    QCoro::Task<bool> setEnabled(bool enabled) override {
        m_enableRequests.append(enabled);
        co_return std::as_const(acceptsRequests);
    }
    void openSettings() override { ++m_settingsOpened; }

    /// What `setEnabled` answers.
    bool acceptsRequests = true;
    /// Sets what `state` answers.
    void setState(State state) { m_state = std::move(state); }
    /// The values `setEnabled` was called with, oldest first.
    const QList<bool>& enableRequests() const { return m_enableRequests; }
    /// How often `openSettings` was called.
    int settingsOpened() const { return m_settingsOpened; }

private:
    State m_state;
    QList<bool> m_enableRequests;
    int m_settingsOpened = 0;
};

} // namespace Orv
