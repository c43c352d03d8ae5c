// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The agent runtime: the installed agent definitions ("orv.agents").
Q_DECLARE_LOGGING_CATEGORY(lcAgents)

} // namespace Orv
