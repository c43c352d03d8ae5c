// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/KeyTap.h"

#include <QByteArray>

#include <memory>

namespace Orv {

/// The session's key presses through the X RECORD extension.
///
/// A recording context for the key presses and releases of every client is
/// read on a connection and thread of its own. RECORD carries no usable
/// modifier state, so an XKB state (xkbcommon) is fed every press and
/// release on that thread: Shift levels, AltGr and Caps Lock give the
/// characters typed; the main thread reads the keymap again when the server
/// reports a new one, and follows the group and locks of the server's state
/// notifications. A dead key or a compose sequence gives no characters. The
/// listener's `passesOn` sees each press on the recording thread; the
/// presses that pass on, and the releases of their keys, are queued to the
/// main thread, one queued call per batch the server sends.
///
/// Main thread only. Keys it or anyone else injects arrive like typed ones.
class X11RecordKeyTap final : public KeyTap {
public:
    /// Records on the X display `displayName` (the DISPLAY variable's when
    /// empty), from `start` on.
    explicit X11RecordKeyTap(QByteArray displayName = {});
    ~X11RecordKeyTap() override;
    X11RecordKeyTap(const X11RecordKeyTap&) = delete;
    X11RecordKeyTap& operator=(const X11RecordKeyTap&) = delete;

    /// Connects, reads the keymap, creates and enables the context. Fails
    /// without a display, without RECORD or XKB, or when the server refuses
    /// the context.
    std::optional<QString> start(Listener listener) override;
    void stop() override;

    /// The socket the recorded keys arrive on; -1 when stopped. Shutting it
    /// down plays a connection the server dropped.
    int recordingSocket() const;

private:
    struct Session;
    QByteArray m_displayName;
    std::unique_ptr<Session> m_session;
};

} // namespace Orv
