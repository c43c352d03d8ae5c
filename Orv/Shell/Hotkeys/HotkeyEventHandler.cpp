// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/HotkeyEventHandler.h"

#include "Platform/HotkeyGrabber.h"

#include <QHash>

namespace Orv {

// Maps hot-key ids to actions and runs the matching one when the grabber reports a press. The map
// sits behind a shared pointer of which the grabber's callback holds only a weak one, so a press
// reported after this handler is gone does nothing.
struct HotkeyEventHandler::Actions {
    QHash<quint32, Action> byID;
};

HotkeyEventHandler::HotkeyEventHandler(HotkeyGrabber& grabber)
    : m_grabber(grabber)
    , m_actions(std::make_shared<Actions>()) {}

HotkeyEventHandler::~HotkeyEventHandler() = default;

quint32 HotkeyEventHandler::takeNextID() {
    // Incrementing first makes the first id 1, leaving 0 to mean "no id".
    return ++m_nextID;
}

void HotkeyEventHandler::setAction(quint32 hotkeyID, Action action) {
    m_actions->byID.insert(hotkeyID, std::move(action));
}

void HotkeyEventHandler::removeAction(quint32 hotkeyID) {
    m_actions->byID.remove(hotkeyID);
}

std::optional<qint32> HotkeyEventHandler::install() {
    if (m_installed)
        return std::nullopt;
    const std::weak_ptr<Actions> actions = m_actions;
    const qint32 status = m_grabber.installHandler([actions](quint32 hotkeyID, quint32 eventTime) {
        const auto alive = actions.lock();
        if (!alive)
            return;
        // A copy: the action may unregister its own hot key while it runs.
        const Action action = alive->byID.value(hotkeyID);
        // An unknown or removed id yields an empty function, and calling that would throw.
        if (action)
            action(eventTime);
    });
    // `m_installed` stays false on failure, so the next registration tries again.
    if (status != HotkeyGrabber::success)
        return status;
    m_installed = true;
    return std::nullopt;
}

} // namespace Orv
