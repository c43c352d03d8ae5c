// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Apps/AppEntry.h"

#include <QList>
#include <QString>

namespace Orv {

/// Whether `entry` is a running application (not an installed one). Any thread.
bool isRunningEntry(const AppEntry& entry);

/// The running and the installed applications as one list without
/// duplicates, in index order. Entries are the same application when their
/// bundle identifier is equal (as it is, case kept), else their names in
/// lower case. A running entry hides the installed entries of its
/// application (of two running entries the later stays); of two installed
/// ones the first, the more recently used, stays. Pure; any thread.
QList<AppEntry> mergeRunningAndInstalledApps(const QList<AppEntry>& running,
                                             const QList<AppEntry>& installed);

/// The score of `entry` for `query`: the fuzzy score of its name, raised for
/// a running application by 220 (exact), 170 (prefix) or 40 (weaker match),
/// for an installed one by 120 (exact) or 80 (prefix); 0 when the name does
/// not match. So a running application outranks an installed one at every
/// level of match. Pure; any thread.
double boostedAppScore(const AppEntry& entry, QStringView query);

/// `nameScore`, the fuzzy score of `entry`'s name, raised as
/// `boostedAppScore` raises it. Pure; any thread.
double boostAppScore(const AppEntry& entry, double nameScore);

} // namespace Orv
