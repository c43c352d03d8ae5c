// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The file-name index behind file search ("orv.files").
Q_DECLARE_LOGGING_CATEGORY(lcFiles)

} // namespace Orv
