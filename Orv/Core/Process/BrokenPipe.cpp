// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/BrokenPipe.h"

#include <csignal>
#include <mutex>

namespace Orv {

void ignoreBrokenPipeSignal() {
    static std::once_flag once;
    // A signal's disposition belongs to the whole process, so setting it once covers every thread;
    // simultaneous first callers wait until it is set.
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        sigaction(SIGPIPE, &action, nullptr);
    });
}

} // namespace Orv
