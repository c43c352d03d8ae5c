// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeHotkeyGrabber.h"

#include <algorithm>

namespace Orv {

namespace {

// The system sees only the key and the four meaningful modifiers.
bool sameSystemKey(const KeyCombo& a, const KeyCombo& b) {
    // Two combos that differ only in ignored modifiers count as the same key, here and wherever
    // registrations are matched.
    return a.withoutIgnoredModifiers() == b.withoutIgnoredModifiers();
}

} // namespace

HotkeyGrabber::Registration FakeHotkeyGrabber::registerHotkey(const KeyCombo& combo,
                                                              quint32 hotkeyID) {
    // Checked first, so a combo that is both held elsewhere and registered here answers badAccess.
    if (std::any_of(m_heldElsewhere.cbegin(), m_heldElsewhere.cend(),
                    [&](const KeyCombo& held) { return sameSystemKey(held, combo); }))
        return {badAccess, std::nullopt};
    if (std::any_of(m_registrations.cbegin(), m_registrations.cend(),
                    [&](const auto& entry) { return sameSystemKey(entry.second.combo, combo); }))
        return {alreadyRegistered, std::nullopt};
    // References start at 1 and are not reused after unregistering, so a stale one cannot remove a
    // newer registration. As they grow, the map's order is also the order of registration.
    const quint64 reference = m_nextReference++;
    m_registrations.emplace(reference, Entry{combo, hotkeyID});
    return {success, reference};
}

void FakeHotkeyGrabber::unregisterHotkey(quint64 reference) {
    // An unknown reference is ignored.
    m_registrations.erase(reference);
}

qint32 FakeHotkeyGrabber::installHandler(Handler handler) {
    ++m_installCalls;
    // A failing status leaves the earlier handler installed.
    if (m_installStatus == success)
        m_handler = std::move(handler);
    return m_installStatus;
}

void FakeHotkeyGrabber::holdElsewhere(const KeyCombo& combo) {
    m_heldElsewhere.append(combo);
}

bool FakeHotkeyGrabber::press(const KeyCombo& combo, quint32 eventTime) {
    // At most one entry can match, because registerHotkey refuses a second one for the same key.
    const auto it =
        std::find_if(m_registrations.cbegin(), m_registrations.cend(),
                     [&](const auto& entry) { return sameSystemKey(entry.second.combo, combo); });
    if (it == m_registrations.cend())
        return false;
    // Copied out because the handler may unregister this entry while it runs.
    const quint32 hotkeyID = it->second.hotkeyID;
    const auto handler = m_handler; // it may unregister or install anything
    if (handler)
        handler(hotkeyID, eventTime);
    // True means that a registration holds the combo, even when no handler is installed to hear of
    // it.
    return true;
}

QList<KeyCombo> FakeHotkeyGrabber::registeredCombos() const {
    QList<KeyCombo> combos;
    for (const auto& [reference, entry] : m_registrations)
        combos.append(entry.combo);
    return combos;
}

} // namespace Orv
