// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/StartupId.h"

#include <QCoreApplication>

#include <atomic>

namespace Orv {

using namespace Qt::StringLiterals;

// Both functions build the id by plain concatenation, and nextStartupId adds this process's pid
// and a counter shared by every call, so two windows asked for at the same timestamp still get
// different ids.
QString startupId(qint64 pid, QStringView tag, quint64 sequence, quint32 timestamp) {
    QString id = u"orv-"_s + QString::number(pid) + u'-';
    if (!tag.isEmpty()) {
        id += tag;
        id += u'-';
    }
    return id + QString::number(sequence) + u"_TIME"_s + QString::number(timestamp);
}

QString nextStartupId(quint32 timestamp, QStringView tag) {
    if (timestamp == 0)
        return {};
    // The atomic pre-increment gives concurrent callers different numbers, starting at 1.
    static std::atomic<quint64> sequence{0};
    return startupId(QCoreApplication::applicationPid(), tag, ++sequence, timestamp);
}

} // namespace Orv
