// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Windows/Switcher/OpenWindow.h"
#include "Windows/Switcher/WindowSwitchResult.h"

#include <QList>
#include <QString>

#include <memory>

namespace Orv {

/// The switcher's rows of the last window list, kept from keystroke to
/// keystroke with the texts a query is looked for in, lower-cased once.
/// A window unchanged since the list before keeps its row object, so the
/// result list reads nothing of it again. Main thread only.
class SwitcherRows {
public:
    /// One window of the list, as the switcher searches and shows it.
    struct Row {
        /// The title, the owner's name and the desktop id (empty for none),
        /// lower-cased.
        QString title;
        QString ownerName;
        QString desktopID;
        /// The window's row.
        std::shared_ptr<const WindowSwitchResult> result;
    };

    /// The rows of `windows`, in their order: those of windows equal in
    /// every field to one of the last list kept, the others made now.
    const QList<Row>& rowsFor(const QList<OpenWindow>& windows);

private:
    QList<OpenWindow> m_windows;
    QList<Row> m_rows;
};

} // namespace Orv
