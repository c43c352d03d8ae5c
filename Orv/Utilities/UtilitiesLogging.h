// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The application search, launch and activation ("orv.apps").
Q_DECLARE_LOGGING_CATEGORY(lcApps)

} // namespace Orv
