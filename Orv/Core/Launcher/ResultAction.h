// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandInvocation.h"

#include <QObject>
#include <QString>
#include <Qt>

#include <optional>

namespace Orv {

/// One entry of a result's action panel and action rail. Identified by `id`.
///
/// Keys and modifiers follow the convention of `LauncherKeyBinding`. Plain
/// value; main thread. A gadget so that views can show one and hand it back
/// (`resultAction` in Orv.LauncherViews).
struct ResultAction {
    Q_GADGET
    /// See `id`.
    Q_PROPERTY(QString id MEMBER id)
    /// See `title`.
    Q_PROPERTY(QString title MEMBER title)
    /// The symbol name; empty for none.
    Q_PROPERTY(QString systemImage READ systemImageName)
    /// The shortcut as a `Qt::Key`; 0 for none.
    Q_PROPERTY(int shortcut READ shortcutKey)
    /// The modifiers as `Qt::KeyboardModifiers` bits.
    Q_PROPERTY(int modifiers READ modifierBits)
    /// See `keepsPanelOpen`.
    Q_PROPERTY(bool keepsPanelOpen MEMBER keepsPanelOpen)

public:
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

    /// `systemImage`, or empty for none.
    QString systemImageName() const { return systemImage.value_or(QString()); }
    /// `shortcut` as an int, or 0 for none.
    int shortcutKey() const { return shortcut ? int(*shortcut) : 0; }
    /// `modifiers` as an int.
    int modifierBits() const { return int(modifiers.toInt()); }

    /// Whether `other` is shown as this one is wherever an action is shown:
    /// every value alike but what it runs and the toast after it. Views
    /// handed a fresh list of mostly the same actions compare with it.
    Q_INVOKABLE bool drawsAlike(const Orv::ResultAction& other) const {
        return id == other.id && title == other.title && systemImage == other.systemImage &&
               shortcut == other.shortcut && modifiers == other.modifiers &&
               keepsPanelOpen == other.keepsPanelOpen;
    }
};

} // namespace Orv
