// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandInvocation.h"

#include <QString>
#include <Qt>

#include <optional>

namespace Orv {

/// One entry of a result's action panel and action rail. Identified by `id`.
///
/// Keys and modifiers follow the convention of `LauncherKeyBinding`. Plain
/// value; main thread.
struct ResultAction {
    /// A stable dotted id such as "orv.calendar.action.copyTitle".
    QString id;
    /// The label.
    QString title;
    /// A symbol shown beside the label; none for the default one.
    std::optional<QString> systemImage;
    /// The key that runs the action while its result is selected, shown as
    /// its badge; none for no shortcut.
    std::optional<Qt::Key> shortcut;
    /// The modifiers of `shortcut`.
    Qt::KeyboardModifiers modifiers;
    /// What the action runs through the command registry.
    CommandInvocation invocation;
    /// Whether the panel stays up after the action.
    bool keepsPanelOpen = false;
    /// A toast shown after the action; the panel then stays and the search
    /// runs again.
    std::optional<QString> confirmationToast;
};

} // namespace Orv
