// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/HotkeyGrabber.h"

#include <QList>

#include <map>

namespace Orv {

/// An in-memory desktop for hot-key tests: registrations are kept in a map,
/// other programs' hot keys and handler failures are set up by the test, and
/// `press` delivers a press the way the X server would. Main thread only.
class FakeHotkeyGrabber final : public HotkeyGrabber {
public:
    Registration registerHotkey(const KeyCombo& combo, quint32 hotkeyID) override;
    void unregisterHotkey(quint64 reference) override;
    qint32 installHandler(Handler handler) override;

    /// Makes `combo` held by another program: registering it is refused with
    /// `badAccess`.
    void holdElsewhere(const KeyCombo& combo);

    /// The status the next `installHandler` calls return (`success` unless set).
    void setInstallHandlerStatus(qint32 status) { m_installStatus = status; }

    /// Presses `combo` at X server time `eventTime`: the installed handler,
    /// if any, is called with the id of the registration that holds it.
    /// Returns whether one did.
    bool press(const KeyCombo& combo, quint32 eventTime = 0);

    /// The combinations registered now, oldest first.
    QList<KeyCombo> registeredCombos() const;

    /// How many times `installHandler` was called.
    int installHandlerCalls() const { return m_installCalls; }

private:
    struct Entry {
        KeyCombo combo;
        quint32 hotkeyID = 0;
    };

    QList<KeyCombo> m_heldElsewhere;
    std::map<quint64, Entry> m_registrations;
    quint64 m_nextReference = 1;
    Handler m_handler;
    qint32 m_installStatus = success;
    int m_installCalls = 0;
};

} // namespace Orv
