// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/KeyTap.h"

#include <QList>

namespace Orv {

/// A key tap that tests drive: they press keys, end the stream, and make the
/// next start fail. Main thread only.
class FakeKeyTap final : public KeyTap {
public:
    std::optional<QString> start(Listener listener) override;
    void stop() override;

    /// The next `start` fails with `cause` (none: starts succeed again).
    void failStarts(std::optional<QString> cause) { m_failure = std::move(cause); }

    /// Delivers `press` to the listener when running (through its
    /// `passesOn`, on this thread); otherwise nothing.
    void press(const KeyTapPress& press);
    /// Reports the release of `virtualKeyCode` when its last press passed
    /// on, as a real tap does.
    void release(quint32 virtualKeyCode);
    /// Presses `text` character by character as plain typing, each on the
    /// key code of `keyCode` (the code matters only to Return, Tab, Escape
    /// and Delete).
    void type(const QString& text, quint32 keyCode = 0);
    /// Ends the stream with `cause`, as a broken connection does.
    void end(const QString& cause);

    /// Whether a listener is attached.
    bool isRunning() const { return m_running; }
    /// How many starts succeeded.
    int successfulStarts() const { return m_starts; }
    /// How many presses went on to the listener's `keyPressed`.
    int passedPresses() const { return m_passedPresses; }

private:
    Listener m_listener;
    std::optional<QString> m_failure;
    bool m_running = false;
    int m_starts = 0;
    int m_passedPresses = 0;
    QList<quint32> m_keysDown; // whose presses passed on
};

} // namespace Orv
