// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Spells the keyboard shortcut of an action as its badge shows it: the
/// modifiers the user presses, "Ctrl+", "Alt+", "Shift+" and "Super+" in
/// that order, then the key's name ("Ctrl+Shift+C", "Ctrl+Backspace"). The
/// `ShortcutText` singleton of Orv.ViewKit. Main thread.
class ShortcutText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// An instance for the QML engine.
    explicit ShortcutText(QObject* parent = nullptr);

    /// The badge label of `key` (a `Qt::Key`) with `modifiers` (a
    /// `Qt::KeyboardModifiers` value), as `ResultAction` carries them.
    Q_INVOKABLE static QString label(int modifiers, int key);

    /// The name of `key`: "↵" for Return and Enter, "Backspace", "Delete", "Esc", "Tab", "Space",
    /// arrows for the arrow keys, a character key's character in upper case, else Qt's own name
    /// (such as "F5"). Empty for no key.
    static QString keyName(int key);
};

} // namespace Orv
