// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace Orv::Bench {

/// Vdir folders the size of a busy account, written under `home` as sync
/// tools leave them: 10,000 events (a year either side of `now`, every tenth
/// weekly) and 2,000 tasks (three in four due within 60 days of `now`) in
/// four collections of `.calendars`, one .ics file each with its VTIMEZONE,
/// and 5,000 cards in two collections of `.contacts`. The same files every
/// time for the same `now`.
struct BusyAccountFolders {
    static constexpr int eventCount = 10'000;
    static constexpr int taskCount = 2'000;
    static constexpr int cardCount = 5'000;
    static constexpr int collectionCount = 4;

    /// Writes them; stops the process with a message when a file cannot be written.
    static void write(const QString& home, const QDateTime& now);
};

} // namespace Orv::Bench
