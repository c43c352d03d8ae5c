// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace Orv {

/// The startup-notification id "orv-PID-[TAG-]SEQUENCE_TIMETIMESTAMP" of the
/// `sequence`-th window process `pid` asks for at `timestamp`, `tag` and its
/// dash left out when empty. The time stands after "_TIME", where the
/// startup-notification convention reads it. Pure; any thread.
QString startupId(qint64 pid, QStringView tag, quint64 sequence, quint32 timestamp);

/// A startup id of this process for a window asked for at the user's event
/// `timestamp`, unique within the process, so the window manager may focus
/// the window. Empty for time 0, which would tell the window manager never
/// to focus it: the window manager then decides alone. Any thread.
QString nextStartupId(quint32 timestamp, QStringView tag = {});

} // namespace Orv
