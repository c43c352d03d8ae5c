// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeKeyTap.h"

namespace Orv {

// Passes scripted key presses and releases to one attached listener. A start attaches the listener
// unless a failure is set, and a failed start leaves the earlier listener and running state as
// they were. Presses that the listener's filter lets through put their key code in the held-key
// list, and a release is reported only for a code found there. Stopping drops the listener
// silently, while ending the stream tells it the cause.
std::optional<QString> FakeKeyTap::start(Listener listener) {
    if (m_failure)
        return m_failure;
    m_listener = std::move(listener);
    m_running = true;
    ++m_starts;
    return std::nullopt;
}

void FakeKeyTap::stop() {
    m_running = false;
    m_listener = {};
    m_keysDown.clear();
}

void FakeKeyTap::press(const KeyTapPress& press) {
    if (!m_running || (m_listener.passesOn && !m_listener.passesOn(press)))
        return;
    ++m_passedPresses;
    // Repeated presses of a held key are counted and delivered again but listed once, so a single
    // release clears the key.
    if (!m_keysDown.contains(press.virtualKeyCode))
        m_keysDown.append(press.virtualKeyCode);
    // A copy: the listener may stop the tap while it runs.
    if (const auto keyPressed = m_listener.keyPressed)
        keyPressed(press);
}

void FakeKeyTap::release(quint32 virtualKeyCode) {
    if (!m_running || !m_keysDown.removeOne(virtualKeyCode))
        return;
    if (const auto keyReleased = m_listener.keyReleased)
        keyReleased(virtualKeyCode);
}

void FakeKeyTap::type(const QString& text, quint32 keyCode) {
    // Surrogate pairs go as one press, as a key that types them does.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // U+1F600 is two UTF-16 units, so it goes as one press of length 2 and `i` skips the
        // second unit; a high surrogate at the very end goes alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        press({keyCode, false, text.mid(i, length)});
        i += length - 1;
    }
}

void FakeKeyTap::end(const QString& cause) {
    if (!m_running)
        return;
    // The listener is moved out and the tap marked stopped before the callback runs, so `ended`
    // may call `start` again without its new listener being wiped afterwards.
    Listener listener = std::move(m_listener);
    m_running = false;
    m_listener = {};
    if (listener.ended)
        listener.ended(cause);
}

} // namespace Orv
