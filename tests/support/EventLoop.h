// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

namespace Orv::Testing {

/// Runs what is queued on the event loop, including what that queues in turn
/// (a few passes): tasks started with `Orv::startTask`, resumptions of
/// cancelled sleeps, the end of a turn that stores wait for.
inline void runPostedEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace Orv::Testing
