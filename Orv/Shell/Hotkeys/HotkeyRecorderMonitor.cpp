// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/HotkeyRecorderMonitor.h"

#include "Core/Keyboard/KeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace Orv {

HotkeyRecorderMonitor::HotkeyRecorderMonitor(QObject* parent)
    : QObject(parent) {}

HotkeyRecorderMonitor::~HotkeyRecorderMonitor() {
    // Stops watching without announcing a change from an object being destroyed.
    if (m_active && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void HotkeyRecorderMonitor::setTranslator(KeyComboTranslator* translator) {
    if (m_translator == translator)
        return;
    m_translator = translator;
    Q_EMIT translatorChanged();
}

void HotkeyRecorderMonitor::setSuspender(HotkeySuspender* suspender) {
    if (m_suspender == suspender)
        return;
    m_suspender = suspender;
    m_suspension.reset();
    updateSuspension();
    Q_EMIT suspenderChanged();
}

void HotkeyRecorderMonitor::updateSuspension() {
    if (!m_active)
        m_suspension.reset();
    else if (!m_suspension && m_suspender)
        m_suspension.emplace(m_suspender->suspend());
}

void HotkeyRecorderMonitor::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    updateSuspension();
    // Filtering on the application sees each key before the window and its
    // items, as a local key monitor does.
    if (active)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    Q_EMIT activeChanged();
}

HotkeyRecorderMonitor::Outcome HotkeyRecorderMonitor::classify(const QKeyEvent& event,
                                                               KeyCombo* combo) const {
    if (!m_translator)
        return Outcome::passOn;
    const auto pressed = m_translator->comboForKeyPress(event);
    if (!pressed)
        return Outcome::passOn;
    if (pressed->keyCode == KeyMap::escapeKeyCode)
        return Outcome::escape;
    if (pressed->modifierMask == 0)
        return Outcome::passOn;
    *combo = *pressed;
    return Outcome::combo;
}

bool HotkeyRecorderMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_active)
        return false;
    KeyCombo combo;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the key here keeps window shortcuts (Escape closing a
        // panel) from firing; the key press itself follows.
        if (classify(*static_cast<QKeyEvent*>(event), &combo) == Outcome::passOn)
            return false;
        event->accept();
        return true;
    }
    // A key press reaches the window first, then its items: decide once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    switch (classify(*static_cast<QKeyEvent*>(event), &combo)) {
    case Outcome::passOn:
        return false;
    case Outcome::escape:
        Q_EMIT escapePressed();
        return true;
    case Outcome::combo:
        Q_EMIT comboPressed(combo);
        return true;
    }
    return false;
}

} // namespace Orv
