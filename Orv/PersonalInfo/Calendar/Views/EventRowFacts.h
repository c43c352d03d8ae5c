// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/TileTint.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Orv {

struct CalendarEventSnapshot;

/// What the event row shows beyond the event's own texts, decided here so the
/// view holds no rule: whether the event is running or past, its day label,
/// its two times and its meeting chip. The row hands it the result's
/// `rowData` (an event result's `EventRowData`); "now" is read from the
/// engine's `PersonalInfoViewServices` clock when the data are given, and
/// never again (the row sets no timer). Given the same event again, it reads
/// only "now" again and signals a change only when what follows it moved.
/// Main thread.
class EventRowFacts : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// The result's `rowData`; anything but an `EventRowData` makes
    /// `isEvent` false.
    Q_PROPERTY(QVariant rowData READ rowData WRITE setRowData NOTIFY changed)
    /// Whether `rowData` describes an event (a start and an end).
    Q_PROPERTY(bool isEvent READ isEvent NOTIFY changed)
    /// See the static `isRunning`.
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    /// See the static `isPast`.
    Q_PROPERTY(bool isPast READ isPast NOTIFY changed)
    /// See the static `dayLabel`; empty for today.
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
    /// The start and end in the short time style.
    Q_PROPERTY(QString startTime READ startTime NOTIFY changed)
    Q_PROPERTY(QString endTime READ endTime NOTIFY changed)
    /// Whether the event has a meeting link, so the chip shows.
    Q_PROPERTY(bool hasChip READ hasChip NOTIFY changed)
    /// The chip's label, see `chip`.
    Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY changed)
    /// The chip's tint name ("blue" …); empty for the accent colour.
    Q_PROPERTY(QString chipTint READ chipTint NOTIFY changed)
    /// The calendar's colour; invalid without one (the row draws red).
    Q_PROPERTY(QColor calendarColor READ calendarColor NOTIFY changed)

public:
    /// A meeting chip: its label and fill, none meaning the accent colour.
    struct Chip {
        QString label;
        std::optional<TileTint> tint;
        friend bool operator==(const Chip&, const Chip&) = default;
    };

    /// Not all-day, started at or before `now`, and `now` strictly before
    /// the end.
    static bool isRunning(const QDateTime& start, const QDateTime& end, bool isAllDay,
                          const QDateTime& now);
    /// Not all-day and ended before `now`.
    static bool isPast(const QDateTime& end, bool isAllDay, const QDateTime& now);
    /// By the start's local date against `now`'s: empty for today,
    /// "Yesterday", "Tomorrow", else "ddd, MMM d" in `locale` ("Fri, Mar 6").
    static QString dayLabel(const QDateTime& start, const QDateTime& now,
                            const QLocale& locale = QLocale());
    /// The chip for `url`, by its lower-cased host alone against the meeting
    /// services' table; "Join" in the accent colour for another host or none.
    static Chip chip(const QUrl& url);

    explicit EventRowFacts(QObject* parent = nullptr);

    QVariant rowData() const { return m_rowData; } ///< See the property.
    void setRowData(const QVariant& rowData);      ///< See the property.
    bool isEvent() const { return m_isEvent; }
    bool isRunning() const { return m_isRunning; }
    bool isPast() const { return m_isPast; }
    QString dayLabel() const { return m_dayLabel; }
    QString startTime() const { return m_startTime; }
    QString endTime() const { return m_endTime; }
    bool hasChip() const { return m_hasChip; }
    QString chipLabel() const { return m_chip.label; }
    QString chipTint() const;
    QColor calendarColor() const { return m_calendarColor; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    /// Any property changed.
    void changed();

private:
    void update();
    /// Reads "now" and sets what follows it for `event` (running, past, the
    /// day label); whether any of them moved.
    bool readClock(const CalendarEventSnapshot& event);
    QDateTime now() const;

    QVariant m_rowData;
    bool m_complete = false;
    bool m_isEvent = false;
    bool m_isRunning = false;
    bool m_isPast = false;
    QString m_dayLabel;
    QString m_startTime;
    QString m_endTime;
    bool m_hasChip = false;
    Chip m_chip;
    QColor m_calendarColor;
};

} // namespace Orv
