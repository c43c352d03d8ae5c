// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// Makes a write to a pipe whose reader has gone (a child that exited) fail
/// with EPIPE instead of ending Orv with SIGPIPE. Called before Orv starts
/// a child it writes to; later calls do nothing. QProcess sets SIGPIPE back
/// to its default in each child it starts, so children behave as usual.
/// Any thread.
void ignoreBrokenPipeSignal();

} // namespace Orv
