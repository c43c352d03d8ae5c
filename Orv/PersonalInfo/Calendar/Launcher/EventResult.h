// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"
#include "PersonalInfo/Calendar/Launcher/EventRowData.h"
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// One event of the agenda. Return joins its meeting, or opens the calendar
/// application when it has no link; its actions copy the link, the title and
/// the details. Drawn by the "orvCalendarEvent" renderer (`EventTimelineRow`).
///
/// The id holds the start (two occurrences of a repeating event are two
/// rows); the usage key does not (they share their usage). Its texts, the
/// copied details too, are worded once, as it is made, and its actions, row
/// data and prepared match texts made once, when first read: the agenda keeps
/// its rows across keystrokes, and the list reads them at every publish.
class EventResult final : public PersonalInfoRowResult {
public:
    /// The key the event row is registered under.
    static constexpr QLatin1String rowRendererKey{"orvCalendarEvent"};
    /// That row's component.
    static constexpr QLatin1String rowComponent{
        "qrc:/qt/qml/Orv/PersonalInfo/EventTimelineRow.qml"};

    /// The row of `event`, its times worded by `dates`.
    explicit EventResult(CalendarEventSnapshot event,
                         const DateFormatter& dates = DateFormatter::styles());
    /// The row id of `event`: "orv.calendar.event.", its id, "." and its
    /// start in seconds since the epoch.
    static QString idFor(const CalendarEventSnapshot& event);

    /// "orv.calendar.openURL" with the link, else "orv.calendar.openApp".
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    /// With a link: "Join Meeting" (Return) and "Copy Meeting Link" (Ctrl+L);
    /// then "Open in Calendar" (Ctrl+O), "Copy Event Title" (Ctrl+C) and
    /// "Copy Event Details" (Ctrl+Shift+C).
    QList<ResultAction> actions() const override;
    std::optional<QString> rendererKey() const override;
    /// The event row's `EventRowData`.
    QVariant rowData() const override;
    /// `keptTextsScore`.
    double score(const SearchQuery& query) const override;
    QString usageKey() const override;
    bool ranksByUsage() const override { return false; }

    const CalendarEventSnapshot& event() const { return m_event; }

private:
    CalendarEventSnapshot m_event;
    /// What "Copy Event Details" copies.
    QString m_details;
    mutable std::optional<QList<ResultAction>> m_actions;
    mutable QVariant m_rowData;
};

} // namespace Orv
