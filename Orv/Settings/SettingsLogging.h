// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The settings panel and the onboarding window ("orv.settings").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace Orv
