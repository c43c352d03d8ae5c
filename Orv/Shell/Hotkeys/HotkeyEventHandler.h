// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class HotkeyGrabber;

/// The application's one hot-key event handler: hands out registration ids,
/// keeps the action of each id, and runs the action of a pressed hot key.
///
/// One per process, made by the composition root over the desktop's
/// `HotkeyGrabber`; every `GlobalHotkey` and `HotkeyManager` is made with it
/// and must not outlive it. It is installed with the grabber on the first
/// successful registration and stays installed. Main thread only; actions run
/// on the main thread, synchronously, when the press is reported.
class HotkeyEventHandler {
public:
    /// What a hot key runs when pressed, given the X server time of the press
    /// (0 when unknown); a window it shows takes the keyboard with that time.
    using Action = std::function<void(quint32 eventTime)>;

    /// Uses `grabber`, which must outlive this object.
    explicit HotkeyEventHandler(HotkeyGrabber& grabber);
    ~HotkeyEventHandler();
    HotkeyEventHandler(const HotkeyEventHandler&) = delete;
    HotkeyEventHandler& operator=(const HotkeyEventHandler&) = delete;

    /// The desktop's hot keys.
    HotkeyGrabber& grabber() const { return m_grabber; }

    /// The next registration id: 1, 2, 3 … never reused in this handler's life.
    quint32 takeNextID();

    /// Runs `action` when the hot key registered under `hotkeyID` is pressed.
    void setAction(quint32 hotkeyID, Action action);

    /// Forgets the action of `hotkeyID`; a later press of it runs nothing.
    void removeAction(quint32 hotkeyID);

    /// Installs this handler with the grabber unless it already is. Returns
    /// none on success, else the grabber's failure status.
    std::optional<qint32> install();

    /// Whether `install` has succeeded.
    bool isInstalled() const { return m_installed; }

private:
    struct Actions;

    HotkeyGrabber& m_grabber;
    // Shared with the function given to the grabber, which may outlive us.
    std::shared_ptr<Actions> m_actions;
    quint32 m_nextID = 0;
    bool m_installed = false;
};

} // namespace Orv
