// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/Launcher/CalendarRowResult.h"

namespace Orv {

/// "Calendar" at the root: Return or Tab enters the Calendar mode.
class CalendarModeEntryResult final : public CalendarRowResult {
public:
    explicit CalendarModeEntryResult(LauncherMode mode);
    QString typeName() const override;
    /// "orv.calendar.noop": the row enters its mode instead.
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    std::optional<LauncherMode> mode() const override { return m_mode; }

private:
    LauncherMode m_mode;
};

} // namespace Orv
