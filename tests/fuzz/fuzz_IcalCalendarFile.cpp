// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the calendar file reader and the layout of its
// events in a fortnight. Besides the sanitizers' findings (and libFuzzer's
// timeout, which a zone or rule libical walks for long would meet) it traps
// when a result breaks what the layout promises: every occurrence overlaps
// the window and ends no earlier than it starts, and a second query, which
// goes on from where the first one's walks stopped, answers the same.

#include "Platform/linux/IcalCalendarFile.h"
#include "Platform/linux/IcalOccurrences.h"
#include "Platform/linux/IcalTimeZones.h"
#include "Require.h"

#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using Orv::Fuzz::require;

namespace {

struct Placed {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const Placed&) const = default;
};

QList<Placed> layOut(const Orv::IcalCalendarFile& file, const QDateTime& from, const QDateTime& to,
                     bool* cut) {
    QList<Placed> placed;
    *cut = Orv::IcalOccurrences::forEach(
               file, from, to,
               [&](const Orv::IcalEvent&, const QDateTime& start, const QDateTime& end) {
                   require(start <= end);
                   require(start < to);
                   require(end > from || (start == end && start >= from));
                   placed.append({start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()});
               })
               .has_value();
    return placed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's log lines say which file was skipped: noise here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Orv::IcalTimeZones zones;
    const std::shared_ptr<const Orv::IcalCalendarFile> file =
        Orv::IcalCalendarFile::parse(bytes, QStringLiteral("fuzz.ics"), zones);
    if (!file)
        return 0;
    const QDateTime from(QDate(2026, 3, 20), QTime(0, 0), Qt::UTC);
    const QDateTime to = from.addDays(14);
    bool firstCut = false;
    bool secondCut = false;
    const QList<Placed> first = layOut(*file, from, to, &firstCut);
    const QList<Placed> second = layOut(*file, from, to, &secondCut);
    require(firstCut || (!secondCut && second == first));
    return 0;
}
