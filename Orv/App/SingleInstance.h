// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

namespace Orv {

/// Keeps a second Orv of the same user on the same display from starting:
/// an exclusive lock on "instance-DISPLAY.lock" in Orv's private runtime
/// folder (`PrivateTempFolder`), held for the life of the object. The system
/// drops the lock when the process ends however it ends, so a crashed Orv
/// never blocks the next one. Main thread.
class SingleInstance {
public:
    /// Takes the lock for `display` (the X display name); null when another
    /// Orv holds it. Where no private folder can be had, nothing stops a
    /// second start: a lock of its own is answered.
    static std::unique_ptr<SingleInstance> acquire(const QString& display);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    explicit SingleInstance(int descriptor);

    int m_descriptor = -1;
};

} // namespace Orv
