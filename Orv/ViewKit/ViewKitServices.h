// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class QQmlEngine;

namespace Orv {

class DesktopIcons;

/// What the view kit's items need from the platform, kept with the QML
/// engine that shows them: the item looks it up through its own engine, so
/// no global holds it. Main thread.
class ViewKitServices : public QObject {
    Q_OBJECT

public:
    /// Gives `engine` the desktop icons its symbol and file icons draw with.
    /// Call once per engine, before the first view loads.
    static void install(QQmlEngine& engine, std::shared_ptr<const DesktopIcons> icons);

    /// What `install` gave `engine`; null for null or an engine without it.
    static ViewKitServices* of(const QQmlEngine* engine);

    /// The desktop icons. Shared so that loads still running on worker
    /// threads keep them alive after the engine is gone.
    const std::shared_ptr<const DesktopIcons>& icons() const { return m_icons; }

private:
    ViewKitServices(std::shared_ptr<const DesktopIcons> icons, QObject* parent);

    std::shared_ptr<const DesktopIcons> m_icons;
};

} // namespace Orv
