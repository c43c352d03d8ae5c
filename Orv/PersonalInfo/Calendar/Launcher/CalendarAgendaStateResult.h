// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// The one row of an agenda with nothing to show: no events in the loaded
/// days, or none whose title holds the filter. Return opens the calendar
/// application; Ctrl+M loads seven more days and keeps the panel up.
class CalendarAgendaStateResult final : public PersonalInfoRowResult {
public:
    /// No events in the next `days` days.
    static CalendarAgendaStateResult noEvents(int days, int nextWindowDays);
    /// No titles holding `query` (as typed, trimmed) in the `days`-day agenda.
    static CalendarAgendaStateResult noMatches(const QString& query, int days, int nextWindowDays);

    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    /// "Open Calendar" (Ctrl+O), then "Load More Events" (Ctrl+M).
    QList<ResultAction> actions() const override;
    bool keepsPanelOpen() const override { return true; }
    QString usageKey() const override { return m_usageKey; }
    bool ranksByUsage() const override { return false; }
    int nextWindowDays() const { return m_nextWindowDays; }

private:
    CalendarAgendaStateResult(QString id, QString title, QString subtitle, QString usageKey,
                              int nextWindowDays);

    QString m_usageKey;
    int m_nextWindowDays;
};

} // namespace Orv
