// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/UserEventTime.h"

#include <QAbstractNativeEventFilter>

namespace Orv {

/// The time of the last key or button press Qt's X connection delivered:
/// typing in Orv's windows and the grabbed hot keys. Main thread only;
/// create it after the QGuiApplication.
class X11UserEventTime final : public UserEventTime, private QAbstractNativeEventFilter {
public:
    /// Starts watching the events of Qt's X connection.
    X11UserEventTime();
    ~X11UserEventTime() override;
    X11UserEventTime(const X11UserEventTime&) = delete;
    X11UserEventTime& operator=(const X11UserEventTime&) = delete;

    quint32 lastUserEventTime() const override { return m_time; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    quint32 m_time = 0;
};

} // namespace Orv
