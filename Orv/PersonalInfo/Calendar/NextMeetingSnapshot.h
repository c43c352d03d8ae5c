// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace Orv {

/// The next meeting to join. Plain value; any thread.
struct NextMeetingSnapshot {
    QString eventTitle;
    QUrl url;
    QDateTime startDate;

    friend bool operator==(const NextMeetingSnapshot&, const NextMeetingSnapshot&) = default;
};

} // namespace Orv
