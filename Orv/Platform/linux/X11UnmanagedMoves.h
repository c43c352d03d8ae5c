// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>

namespace Orv {

/// Hands Qt the server's word that one of Orv's unmanaged (override-redirect)
/// windows moved or changed size as a position it can take as it stands.
/// Qt asks the server again where a top-level window is on every such word,
/// a round trip on the main thread, as a window manager's frame would make
/// the word's position relative to the frame; an unmanaged window is never
/// framed, a child of the root whose word gives its place on the root. The
/// overlays of focus mode are moved on and off the screen as the mode is
/// entered and left, while the server is busy painting what they cover or
/// uncover. Main thread only; create it after the QGuiApplication.
class X11UnmanagedMoves final : private QAbstractNativeEventFilter {
public:
    /// Starts watching the events of Qt's X connection.
    X11UnmanagedMoves();
    ~X11UnmanagedMoves() override;
    X11UnmanagedMoves(const X11UnmanagedMoves&) = delete;
    X11UnmanagedMoves& operator=(const X11UnmanagedMoves&) = delete;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace Orv
