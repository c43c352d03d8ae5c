// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Apps/AppEntry.h"

#include <QList>

namespace Orv {

/// `entries` in index order: dated entries first, the latest first; then the
/// undated ones by name, in a case-insensitive comparison of the current
/// locale. Entries that tie keep their order (the sort is stable). Any thread.
QList<AppEntry> sortAppEntries(QList<AppEntry> entries);

/// `entries` without duplicates, in index order. Entries are the same
/// application when their bundle identifier is equal, else their icon path,
/// else their names in lower case; of such entries the one with the strictly
/// latest `lastUsedDate` stays (no date counts as the earliest), on a tie
/// the one met first. Any thread.
QList<AppEntry> dedupeAppEntries(const QList<AppEntry>& entries);

} // namespace Orv
