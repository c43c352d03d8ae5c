// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The program's start-up, launch options and shut-down ("orv.app").
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace Orv
