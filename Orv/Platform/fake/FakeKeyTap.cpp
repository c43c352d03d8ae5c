// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeKeyTap.h"

namespace Orv {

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
}

void FakeKeyTap::press(const KeyTapPress& press) {
    if (m_running && m_listener.keyPressed)
        m_listener.keyPressed(press);
}

void FakeKeyTap::type(const QString& text, quint32 keyCode) {
    // Surrogate pairs go as one press, as a key that types them does.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        press({keyCode, false, text.mid(i, length)});
        i += length - 1;
    }
}

void FakeKeyTap::end(const QString& cause) {
    if (!m_running)
        return;
    Listener listener = std::move(m_listener);
    m_running = false;
    m_listener = {};
    if (listener.ended)
        listener.ended(cause);
}

} // namespace Orv
