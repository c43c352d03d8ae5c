// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// "Show more events…" under the agenda: loads `nextWindowDays` days and
/// keeps the panel up.
class LoadMoreEventsResult final : public PersonalInfoRowResult {
public:
    explicit LoadMoreEventsResult(int nextWindowDays);
    QString typeName() const override;
    /// "orv.calendar.loadMore" with `nextWindowDays` (an int).
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return true; }
    bool ranksByUsage() const override { return false; }
    int nextWindowDays() const { return m_nextWindowDays; }

private:
    int m_nextWindowDays;
};

} // namespace Orv
