// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Hotkeys/HotkeyManager.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace Orv {

/// Hands the views suspensions of the application's hot keys: a hot-key
/// recorder holds one while it records, so a press of a combination Orv
/// has bound reaches the recorder instead of running its action. Given to
/// the views by the application (a view cannot create one). Main thread only.
class HotkeySuspender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given to the views by the application")

public:
    /// Suspends `manager`'s bindings; `manager` must outlive this object.
    explicit HotkeySuspender(HotkeyManager& manager, QObject* parent = nullptr);

    /// Releases every binding until the returned suspension and every other
    /// one are gone.
    [[nodiscard]] HotkeyManager::Suspension suspend() { return m_manager.suspend(); }

private:
    HotkeyManager& m_manager;
};

} // namespace Orv
