// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyAccountFolders.h"

#include "../FixedSeedRandom.h"
#include "MadridZone.h"

#include <QDir>
#include <QFile>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Orv::Bench {

namespace {

// A version 5 UUID is a hash of the namespace and the name, so the same kind and number give the
// same file name on every run. The kind keeps "event3" and "task3" from sharing a UID.
QString uuidName(const QString& kind, int n) {
    static const QUuid space = QUuid::fromString(u"6ba7b811-9dad-11d1-80b4-00c04fd430c8"_s);
    return QUuid::createUuidV5(space, kind + QString::number(n)).toString(QUuid::WithoutBraces);
}

// A folder that already exists is fine, and an existing file of the same name is overwritten. A
// failed open or a short write ends the process, so no benchmark runs on a partial set.
void writeItem(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

} // namespace

// The generator is shared by events and tasks, so an added or removed draw shifts the values of
// all later items. Times are relative to `now`: equal output needs the same `now`.
void BusyAccountFolders::write(const QString& home, const QDateTime& now) {
    const QString calendars = home + u"/.calendars"_s;
    const QString contacts = home + u"/.contacts"_s;
    FixedSeedRandom random;
    for (int n = 0; n < eventCount; ++n) {
        const QString uid = uuidName(u"event"_s, n);
        // The cast comes before the subtraction because a draw of 0 minus 365 would wrap in
        // unsigned arithmetic. Days run from -365 to 364, and the added time from 0 to 47 half
        // hours (84600 s).
        const QDateTime start =
            now.addDays(qint64(random.below(730)) - 365).addSecs(random.below(48) * 1800);
        // Events 0, 10, 20 and so on repeat weekly; for the others the empty string adds no line.
        const QByteArray rule = n % 10 == 0 ? "RRULE:FREQ=WEEKLY\r\n" : "";
        const QByteArray text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv bench//EN\r\n" + madridZone +
            "BEGIN:VEVENT\r\nUID:" + uid.toLatin1() +
            "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Event " + QByteArray::number(n) +
            "\r\nDTSTART;TZID=Europe/Madrid:" + madridLocal(start) +
            "\r\nDTEND;TZID=Europe/Madrid:" + madridLocal(start.addSecs(1800)) +
            "\r\nLOCATION:Room " + QByteArray::number(n % 40) +
            "\r\nDESCRIPTION:Agenda for the meeting\\nJoin: https://meet.example.org/" +
            QByteArray::number(1000 + n) + "\r\n" + rule + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        writeItem(calendars + u"/calendar-"_s + QString::number(n % collectionCount),
                  uid + u".ics"_s, text);
    }
    for (int n = 0; n < taskCount; ++n) {
        const QString uid = uuidName(u"task"_s, n);
        // Tasks 0, 4, 8 and so on have no due date and take no draw from the generator.
        const QByteArray due =
            n % 4 == 0
                ? QByteArray()
                : "DUE:" +
                      now.addDays(random.below(60)).toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1() +
                      "\r\n";
        const QByteArray text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv bench//EN\r\nBEGIN:VTODO\r\nUID:" +
            uid.toLatin1() + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Task " +
            QByteArray::number(n) + "\r\nSTATUS:NEEDS-ACTION\r\n" + due +
            "END:VTODO\r\nEND:VCALENDAR\r\n";
        // Tasks go into the same calendar folders as the events.
        writeItem(calendars + u"/calendar-"_s + QString::number(n % collectionCount),
                  uid + u".ics"_s, text);
    }
    for (int n = 0; n < cardCount; ++n) {
        const QString uid = uuidName(u"card"_s, n);
        const QByteArray number = QByteArray::number(n);
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toLatin1() +
                                "\r\nFN:Anna Person" + number + "\r\nN:Person" + number +
                                ";Anna;;;\r\nEMAIL:anna" + number + "@example.org\r\nTEL:+34 600 " +
                                number + "\r\nEND:VCARD\r\n";
        // Even cards go to contacts-0, odd ones to contacts-1.
        writeItem(contacts + u"/contacts-"_s + QString::number(n % 2), uid + u".vcf"_s, text);
    }
}

} // namespace Orv::Bench
