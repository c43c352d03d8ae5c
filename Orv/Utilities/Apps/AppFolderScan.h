// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Apps/AppEntry.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Orv {

/// What the scan of the XDG application folders found. Plain value; any thread.
struct AppFolderScan {
    /// The launchable applications, in the order met, not yet de-duplicated.
    QList<AppEntry> entries;
    /// Desktop-file ids whose winning file is not launchable (hidden, not for
    /// this desktop …); the exported folders must not bring them back.
    QSet<QString> maskedIds;
};

} // namespace Orv
