// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class KeyboardLayout;

/// The shortcuts of the chat viewer's input bar: Ctrl+B, Ctrl+I,
/// Ctrl+Shift+X, Ctrl+E, Ctrl+Shift+8, Ctrl+Shift+7 and Ctrl+Return. With
/// Shift held a digit key types another character on each layout ("*" or
/// "("), so the two list shortcuts are matched by the key's place, its X
/// keycode, through the keyboard layout; the letters by what they type.
/// Given to the bar by its owner. Main thread.
class InputBarKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given to the input bar by its owner")

public:
    enum Action {
        NoAction,
        Bold,
        Italic,
        Strikethrough,
        InlineCode,
        BulletList,
        NumberedList,
        Send,
    };
    Q_ENUM(Action)

    /// Reads key places from `layout`, which must outlive this object; without
    /// one the digits are matched by what they type.
    explicit InputBarKeys(const KeyboardLayout* layout, QObject* parent = nullptr);

    /// What the key press (Qt key, modifiers, X keycode or 0) does in the bar.
    Q_INVOKABLE Orv::InputBarKeys::Action actionFor(int key, int modifiers,
                                                    quint32 nativeScanCode) const;

private:
    const KeyboardLayout* m_layout;
};

} // namespace Orv
