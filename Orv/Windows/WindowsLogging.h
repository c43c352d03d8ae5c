// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Window management and focus mode ("orv.focus"): a screen that could not
/// be captured. No window title or application name is logged.
Q_DECLARE_LOGGING_CATEGORY(lcFocus)

} // namespace Orv
