// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Core/Launcher/TileTint.h"
#include "Windows/Layout/WindowLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// One window layout command and its launcher row. Plain value; any thread.
struct WindowCommandEntry {
    /// "orv.windows." followed by the layout's name.
    CommandID id;
    QString title;
    /// The command's second line, in the commands settings.
    QString commandSubtitle;
    /// The row's second line (differs for the halves and the display moves).
    QString rowSubtitle;
    QString systemImage;
    TileTint tint;
    /// The row is found by these too, lower case.
    QStringList keywords;
    /// The frame command's layout; none for a display move.
    std::optional<WindowLayout> layout;
    /// A display move's step along the screens: +1 next, −1 previous.
    int displayOffset = 0;
};

/// The fifteen commands in the order of the launcher's rows: maximise,
/// centre, the four halves, the four quarters, the three thirds, the next
/// and the previous display.
const QList<WindowCommandEntry>& windowCommandTable();

} // namespace Orv
