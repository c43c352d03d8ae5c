// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"

#include <QObject>
#include <QString>

namespace Orv {

/// What the event row draws: the event, its texts read here and its times,
/// colour and meeting link read by `EventRowFacts`. Plain value; any thread.
/// A gadget for the views (`eventRowData`).
struct EventRowData {
    Q_GADGET
    /// "calendarEvent", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool isAllDay READ isAllDay CONSTANT)
    /// Empty when the event has none.
    Q_PROPERTY(QString location READ location CONSTANT)
    /// Whether the event names its calendar, even by an empty title.
    Q_PROPERTY(bool hasCalendarTitle READ hasCalendarTitle CONSTANT)
    Q_PROPERTY(QString calendarTitle READ calendarTitle CONSTANT)
    /// The event is called off: "Cancelled" before the title.
    Q_PROPERTY(bool isCancelled READ isCancelled CONSTANT)

public:
    static QString kind() { return QStringLiteral("calendarEvent"); }

    // The properties' reads.
    QString title() const { return event.title; }
    bool isAllDay() const { return event.isAllDay; }
    QString location() const { return event.location.value_or(QString()); }
    bool hasCalendarTitle() const { return event.calendarTitle.has_value(); }
    QString calendarTitle() const { return event.calendarTitle.value_or(QString()); }
    bool isCancelled() const { return event.isCancelled; }

    /// The event as the calendar service handed it out.
    CalendarEventSnapshot event;

    friend bool operator==(const EventRowData&, const EventRowData&) = default;
};

} // namespace Orv
