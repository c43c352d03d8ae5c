// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace Orv {

/// One key press somewhere in the session, as a key tap reports it.
/// Plain value; any thread.
struct KeyTapPress {
    /// The key's place as stored key codes name it (`KeyMap`): 36 is Return
    /// and 76 keypad Enter, whatever the layout types there.
    quint32 virtualKeyCode = 0;
    /// Whether Ctrl, Alt or Super was held: the press was a shortcut, not
    /// typing. AltGr is not one of them.
    bool ignoredModifierHeld = false;
    /// What the press typed on the current layout with the modifiers held,
    /// at most four UTF-16 units; empty for a dead key, a compose sequence
    /// in progress or a key that types nothing.
    QString characters;

    friend bool operator==(const KeyTapPress&, const KeyTapPress&) = default;
};

/// A listen-only stream of the key presses of every program in the session:
/// it sees the keys but can neither change nor swallow them. What it sees
/// includes password fields; a listener keeps nothing it does not need.
/// Main thread only, but for the listener's `passesOn`.
class KeyTap {
public:
    /// Where the stream goes.
    struct Listener {
        /// Each press that passes on, in the order typed; main thread.
        std::function<void(const KeyTapPress& press)> keyPressed;
        /// The stream ended by itself (the display went away, the server
        /// disabled the recording); `cause` says why, for the log. Called at
        /// most once per start, never after `stop`; main thread.
        std::function<void(const QString& cause)> ended;
        /// Sees every press first, in the order typed, on the thread the tap
        /// reads the keys on (which may be the main one), and answers whether
        /// it goes on to `keyPressed`: a listener that cares for a few
        /// presses keeps the main thread asleep for the others. Never runs
        /// after `stop` returned. None: every press goes on.
        std::function<bool(const KeyTapPress& press)> passesOn = {};
        /// The key of a press that went on to `keyPressed` came up; main
        /// thread, after that press. The releases of other keys are not
        /// reported.
        std::function<void(quint32 virtualKeyCode)> keyReleased = {};
    };

    virtual ~KeyTap() = default;

    /// Starts the stream into `listener`, replacing a running one. None when
    /// it runs; otherwise why it could not start (no display, no recording
    /// extension, the request refused), for the log.
    virtual std::optional<QString> start(Listener listener) = 0;

    /// Ends the stream; no call reaches the listener afterwards. Does nothing
    /// when stopped.
    virtual void stop() = 0;
};

} // namespace Orv
