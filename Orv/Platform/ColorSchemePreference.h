// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ColorScheme.h"

#include <functional>
#include <optional>

namespace Orv {

/// The colour scheme the desktop asks applications to use, where it publishes
/// one (the freedesktop appearance setting). The launcher's "System" theme
/// follows it, and falls back to the palette's lightness without it.
///
/// Implementations watch the desktop and report what it publishes through
/// `publish`. Main thread only.
class ColorSchemePreference {
public:
    virtual ~ColorSchemePreference() = default;

    /// The published preference; nullopt while the desktop publishes none or
    /// has not answered yet.
    std::optional<ColorScheme> preferredColorScheme() const { return m_preference; }

    /// Calls `handler` on the main thread after every change of
    /// `preferredColorScheme`; replaces the handler set before.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

protected:
    /// Records what the desktop now publishes; calls the change handler when
    /// it differs from before.
    void publish(std::optional<ColorScheme> preference) {
        if (preference == m_preference)
            return;
        m_preference = preference;
        if (m_changeHandler)
            m_changeHandler();
    }

private:
    std::optional<ColorScheme> m_preference;
    std::function<void()> m_changeHandler;
};

} // namespace Orv
