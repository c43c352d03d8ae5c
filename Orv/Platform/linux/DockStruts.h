// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

namespace Orv {

/// The strip a dock or panel keeps for itself along one edge of the root
/// window, in X pixels. Plain value; any thread.
struct DockStrut {
    /// The root window's edge it hangs from.
    Qt::Edge edge = Qt::LeftEdge;
    /// The strip itself.
    QRect area;

    friend bool operator==(const DockStrut&, const DockStrut&) = default;
};

/// The struts a dock declares: `values` is its `_NET_WM_STRUT_PARTIAL` (12
/// cardinals) or, without one, its `_NET_WM_STRUT` (4, each spanning the
/// whole edge), on a root window of `rootSize`. Empty strips and lists of
/// another length give none; spans are clipped to the root window.
QList<DockStrut> dockStruts(const QList<quint32>& values, QSize rootSize);

/// `monitor` less the struts that reach into it, each cut from the side of
/// its own edge; what a strut on another monitor keeps does not narrow this
/// one. Struts that cover it whole leave an empty rectangle within it.
QRect withoutStruts(const QRect& monitor, const QList<DockStrut>& struts);

} // namespace Orv
