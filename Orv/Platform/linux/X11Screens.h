// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Screens.h"
#include "Platform/linux/DockStruts.h"

#include <QAbstractNativeEventFilter>

#include <optional>

namespace Orv {

/// The monitors of the X display, read over Qt's connection: RandR 1.5
/// monitors (so a screen split with `xrandr --setmonitor` counts as two),
/// the primary first; else the whole root window. The visible frame is the
/// monitor less the struts of the docks that reach into it (see
/// `setDockStruts`); while no dock declares any, the monitor within the
/// window manager's `_NET_WORKAREA` of the current desktop, else the whole
/// monitor. (The work area is one rectangle for the whole desktop: a panel
/// on one monitor would narrow the others too.) A monitor whose output has an EDID
/// block gets a display number from it.
///
/// The list is read once and kept until RandR or the work area reports a
/// change. Positions are in logical pixels: X pixels over the primary
/// screen's device pixel ratio. Main thread only.
class X11Screens final : public Screens, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Screens(QObject* parent = nullptr);
    ~X11Screens() override;

    QList<ScreenDescription> screens() const override;
    QPointF pointerLocation() const override;
    QPointF originInQt() const override;

    /// The struts of the docks on screen now, in X pixels; the visible
    /// frames follow them from the next read on (`screensChanged` tells).
    void setDockStruts(QList<DockStrut> struts);

private:
    struct Monitor {
        QRectF frame; // X coordinates, logical pixels
        QRectF visibleFrame;
        std::optional<quint32> displayNumber;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void noteChange();
    const QList<Monitor>& monitors() const;
    QList<Monitor> readMonitors() const;
    std::optional<QRectF> readWorkArea() const;
    std::optional<quint32> readDisplayNumber(quint32 output) const;
    double scale() const;

    struct Connection;
    std::unique_ptr<Connection> m_x;
    mutable std::optional<QList<Monitor>> m_monitors;
    QList<DockStrut> m_struts;
    bool m_changePending = false;
};

} // namespace Orv
