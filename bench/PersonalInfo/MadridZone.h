// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

namespace Orv::Bench {

/// The VTIMEZONE block a calendar server writes into each event file of
/// Europe/Madrid, as the generated calendars carry it.
inline const QByteArray madridZone =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Madrid\r\nBEGIN:DAYLIGHT\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

/// `at` as the local time of Europe/Madrid, written for a TZID'd property.
inline QByteArray madridLocal(const QDateTime& at) {
    return at.toTimeZone(QTimeZone("Europe/Madrid"))
        .toString(QStringLiteral("yyyyMMdd'T'HHmmss"))
        .toLatin1();
}

} // namespace Orv::Bench
