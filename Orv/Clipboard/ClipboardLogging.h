// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The clipboard history: its file and image folder ("orv.clipboard"). No
/// entry's text, path or image name is ever logged.
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)

} // namespace Orv
