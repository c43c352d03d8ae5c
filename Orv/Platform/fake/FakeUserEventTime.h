// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/UserEventTime.h"

namespace Orv {

/// A user event time a test sets. Main thread only.
class FakeUserEventTime final : public UserEventTime {
public:
    /// What `lastUserEventTime` answers.
    quint32 time = 0;

    quint32 lastUserEventTime() const override { return time; }
};

} // namespace Orv
