// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The desktop's power, session and housekeeping actions ("orv.system").
Q_DECLARE_LOGGING_CATEGORY(lcSystem)

} // namespace Orv
