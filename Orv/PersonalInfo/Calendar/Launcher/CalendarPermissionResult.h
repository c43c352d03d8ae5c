// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/Launcher/CalendarRowResult.h"

namespace Orv {

/// The row that asks for calendar access in place of the agenda; it keeps
/// the panel up and takes the selection when the earlier one is gone.
class CalendarPermissionResult final : public CalendarRowResult {
public:
    CalendarPermissionResult();
    QString typeName() const override;
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return true; }
    bool prefersSelection() const override { return true; }
};

} // namespace Orv
