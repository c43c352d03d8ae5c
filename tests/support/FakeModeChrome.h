// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ModeChrome.h"
#include "Core/Observable/AssignIfChanged.h"

#include <QString>
#include <QUrl>

#include <utility>

namespace Orv::Testing {

/// A mode chrome whose values the test sets; each setter notifies a change
/// as a feature's chrome does, and `restoreCaret` changes the token every
/// time.
class FakeModeChrome final : public ModeChrome {
public:
    // Neither value has a setter, so both stay as given here for the object's life.
    explicit FakeModeChrome(QString promptName = {}, QUrl barSource = {})
        : m_promptName(std::move(promptName))
        , m_barSource(std::move(barSource)) {}

    int caretLocation() const override { return m_caretLocation; }
    void setCaretLocation(int location) override {
        assignIfChanged<ModeChrome>(this, m_caretLocation, location,
                                    &ModeChrome::caretLocationChanged);
    }
    int caretRestoreLocation() const override { return m_caretRestoreLocation; }
    int caretRestoreToken() const override { return m_caretRestoreToken; }
    bool listNavigation() const override { return m_listNavigation; }
    // Reads its own flag, not whether `barSource` is set: a chrome built with a URL still reports
    // false until `setShowsBar(true)`.
    bool showsBar() const override { return m_showsBar; }
    QUrl barSource() const override { return m_barSource; }
    QString promptName() const override { return m_promptName; }

    /// Asks the prompt to put its caret at `location`.
    void restoreCaret(int location) {
        // The location is stored before the token moves, so a slot woken by the token's signal
        // already reads the new location. Asking for 5 twice on a new chrome leaves the location
        // at 5 but takes the token from 0 to 1 and then to 2, so the repeated request is still
        // noticed.
        assignIfChanged<ModeChrome>(this, m_caretRestoreLocation, location,
                                    &ModeChrome::caretRestoreLocationChanged);
        ++m_caretRestoreToken;
        Q_EMIT caretRestoreTokenChanged();
    }
    void setListNavigation(bool navigating) {
        assignIfChanged<ModeChrome>(this, m_listNavigation, navigating,
                                    &ModeChrome::listNavigationChanged);
    }
    void setShowsBar(bool shows) {
        assignIfChanged<ModeChrome>(this, m_showsBar, shows, &ModeChrome::showsBarChanged);
    }

private:
    QString m_promptName;
    QUrl m_barSource;
    // Changed by `setCaretLocation` alone; `restoreCaret` leaves it as it is.
    int m_caretLocation = 0;
    int m_caretRestoreLocation = 0;
    int m_caretRestoreToken = 0;
    bool m_listNavigation = false;
    bool m_showsBar = false;
};

} // namespace Orv::Testing
