// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace Orv {

/// When the user last pressed a key or button in one of Orv's windows (or
/// the launcher's hot key): the time a request made on the user's behalf
/// carries, so the window manager lets the window it opens or raises take
/// the focus. Main thread only.
class UserEventTime {
public:
    virtual ~UserEventTime() = default;

    /// The X server time of that event; 0 before the first one.
    virtual quint32 lastUserEventTime() const = 0;
};

} // namespace Orv
