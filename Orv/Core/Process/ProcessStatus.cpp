// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ProcessStatus.h"

#include <QFile>
#include <QList>

namespace Orv {

namespace {

// Small files of the kernel's: read whole, and no larger than this.
constexpr qint64 maxFileSize = 64 * 1024;

std::optional<QByteArray> readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(maxFileSize);
}

// Field 22 of stat. The command name (field 2) is in parentheses and may
// itself hold blanks and parentheses, so the fields are counted from the last
// ')': field 3 (the state) is the first after it.
std::optional<quint64> startTimeFromStat(const QByteArray& stat) {
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    constexpr qsizetype startTimeIndex = 22 - 3;
    if (fields.size() <= startTimeIndex)
        return std::nullopt;
    bool ok = false;
    const quint64 startTime = fields.at(startTimeIndex).toULongLong(&ok);
    return ok ? std::optional(startTime) : std::nullopt;
}

// The first of the four ids on the "Uid:" line: real, effective, saved, file system.
std::optional<uint> realUidFromStatus(const QByteArray& status) {
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const uint uid = ids.value(0).toUInt(&ok);
        return ok ? std::optional(uid) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<ProcessStatus> ProcessStatus::read(qint64 pid, const QString& root) {
    if (pid <= 0)
        return std::nullopt;
    const QString folder = root + u'/' + QString::number(pid) + u'/';
    const auto stat = readSmallFile(folder + u"stat");
    const auto status = readSmallFile(folder + u"status");
    if (!stat || !status)
        return std::nullopt;
    const auto startTime = startTimeFromStat(*stat);
    const auto uid = realUidFromStatus(*status);
    if (!startTime || !uid)
        return std::nullopt;
    return ProcessStatus{*startTime, *uid};
}

bool ProcessStatus::isSameOwnProcess(qint64 pid, quint64 startTime, uint ownUid,
                                     const Reader& readNow) {
    if (pid <= 1)
        return false;
    const std::optional<ProcessStatus> now = readNow(pid);
    return now && now->startTime == startTime && now->uid == ownUid;
}

} // namespace Orv
